// An OFX statement. OFX 2.x is XML, read by pugixml. OFX 1.x is SGML after
// a header of KEY:VALUE lines: its aggregates (<STMTTRN> ... </STMTTRN>)
// are closed by end tags, its elements holding data (<TRNAMT>-12.50) need
// not be, since the DTD declares their end tags omissible. That is the
// whole of the SGML an OFX file uses (no attributes, no declarations inside
// the body), so it is read by that one rule, below, into the same tree the
// XML gives: an element followed by text holds the text and ends at the
// next tag; an end tag closes the nearest open element of its name, and
// every element opened inside it.
//
// Debian's libofx is not used: it hands a transaction's amount over as a
// double (TRNAMT 0.10 arrives as 0.1000000000000000055...), where the
// search needs the text as the bank wrote it, and it reads only files
// (libofx_proc_buffer is commented out of its header), through OpenSP and
// DTDs installed beside it.
//
// Each <STMTTRN> is one entry: TRNAMT signed, DTPOSTED the booking date,
// DTAVAIL the value date, NAME (or PAYEE's NAME) the counterparty, MEMO the
// text, FITID the bank's id.

#include <iconv.h>

#include <memory>
#include <string>
#include <vector>

#include "readers/read_table.h"
#include "readers/statement_text.h"
#include "readers/xml_util.h"

namespace quorvane::readers {
namespace {

std::string decodedEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            bool replaced = false;
            for (auto [entity, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'},
                                     {"&apos;", '\''}, {"&nbsp;", ' '}}) {
                if (text.substr(i).starts_with(entity)) {
                    out += c;
                    i += std::string_view(entity).size() - 1;
                    replaced = true;
                    break;
                }
            }
            if (replaced) continue;
        }
        out += text[i];
    }
    return out;
}

// The SGML body of OFX 1.x as a tree.
std::unique_ptr<pugi::xml_document> sgmlTree(std::string_view body) {
    auto doc = std::make_unique<pugi::xml_document>();
    std::vector<pugi::xml_node> open{*doc};
    std::vector<bool> holdsData{false};
    std::size_t at = 0;
    while ((at = body.find('<', at)) != std::string_view::npos) {
        const std::size_t close = body.find('>', at);
        if (close == std::string_view::npos) throw TableError("the OFX body ends inside a tag");
        const std::string_view tag = body.substr(at + 1, close - at - 1);
        const std::size_t next = body.find('<', close);
        const std::string_view after = body.substr(close + 1, (next == std::string_view::npos ? body.size() : next) -
                                                                  close - 1);
        at = close + 1;
        if (tag.empty() || tag.starts_with('!') || tag.starts_with('?')) continue;
        if (open.size() > 1 && holdsData.back()) {  // an element with data ends at the next tag
            open.pop_back();
            holdsData.pop_back();
        }
        if (tag.starts_with('/')) {
            const std::string_view name = tag.substr(1);
            std::size_t i = open.size();
            while (i > 1 && open[i - 1].name() != name) --i;
            if (i > 1) {
                open.resize(i - 1);
                holdsData.resize(i - 1);
            }
            continue;  // an end tag of an element that holds data, already closed
        }
        pugi::xml_node element = open.back().append_child(std::string(tag).c_str());
        const std::string data = tidied(after);
        open.push_back(element);
        holdsData.push_back(!data.empty());
        if (!data.empty()) element.append_child(pugi::node_pcdata).set_value(decodedEntities(data).c_str());
    }
    return doc;
}

// The header's CHARSET: 1252 and ISO-8859-1 bodies are turned into UTF-8.
std::string utf8Body(std::string_view header, std::string_view body) {
    const std::size_t at = header.find("CHARSET:");
    if (at == std::string_view::npos) return std::string(body);
    const std::string_view value = header.substr(at + 8, header.find_first_of("\r\n", at) - at - 8);
    const char* from = value == "1252" ? "CP1252" : (value == "ISO-8859-1" || value == "8859-1") ? "ISO-8859-1" : nullptr;
    if (!from) return std::string(body);
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(body);
    std::string out(body.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(body.data());
    std::size_t inLeft = body.size();
    char* dest = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &dest, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) throw TableError("the OFX body is no " + std::string(value) + " text");
    out.resize(out.size() - outLeft);
    return out;
}

std::string text(const pugi::xml_node& node) { return tidied(textOf(node)); }

// "20240115120000[-5:EST]" -> "2024-01-15"; "" -> "".
std::string dateOf(const std::string& ofxDate) {
    if (ofxDate.size() < 8) return "";
    return ofxDate.substr(0, 4) + "-" + ofxDate.substr(4, 2) + "-" + ofxDate.substr(6, 2);
}

void collectTransactions(const pugi::xml_node& node, std::vector<pugi::xml_node>& found) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (localName(child) == "STMTTRN") found.push_back(child);
        else collectTransactions(child, found);
    }
}

StatementEntry entryOf(const pugi::xml_node& trn, long number) {
    StatementEntry entry;
    std::string amount = text(childNamed(trn, "TRNAMT"));
    const bool negative = amount.starts_with('-');
    std::string_view digits = amount;
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    std::optional<std::string> signedText = signedAmount(digits, negative);
    if (!signedText) {
        throw TableError("entry " + std::to_string(number) + ": the amount \"" + amount + "\" is no number");
    }
    entry.amount = *signedText;
    entry.date = dateOf(text(childNamed(trn, "DTPOSTED")));
    entry.valueDate = dateOf(text(childNamed(trn, "DTAVAIL")));
    entry.name = text(childNamed(trn, "NAME"));
    if (entry.name.empty()) entry.name = text(childAt(trn, {"PAYEE", "NAME"}));
    entry.reference = text(childNamed(trn, "MEMO"));
    entry.id = text(childNamed(trn, "FITID"));
    return entry;
}

}  // namespace

Table readOfx(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t body = bytes.find("<OFX>");
    if (body == std::string_view::npos) throw TableError("the OFX file has no <OFX> element");
    std::unique_ptr<pugi::xml_document> doc;
    const std::string_view header = bytes.substr(0, body);
    if (header.find("<?xml") != std::string_view::npos) doc = parseXml(bytes, "the OFX file");
    else doc = sgmlTree(utf8Body(header, bytes.substr(body)));
    std::vector<pugi::xml_node> transactions;
    collectTransactions(*doc, transactions);
    Table table;
    table.header = statementColumns();
    long number = 0;
    for (const pugi::xml_node& trn : transactions) {
        ++number;
        table.rows.push_back(statementRow(number, entryOf(trn, number)));
    }
    return table;
}

}  // namespace quorvane::readers
