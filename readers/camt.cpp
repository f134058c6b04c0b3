// A camt bank statement (ISO 20022 XML): camt.053 (statement), camt.054
// (debit and credit notification) or camt.052 (account report). Every
// version has the same entries (Ntry) under a different root, so the reader
// goes by local names and takes each version by its namespace. Where the
// versions differ (the status a code of its own from .08 on, the parties
// wrapped in Pty from .08 on), both forms are read.

#include <string>

#include "readers/read_table.h"
#include "readers/statement_text.h"
#include "readers/xml_util.h"

namespace quorvane::readers {
namespace {

std::string entryWhere(long number) { return "entry " + std::to_string(number); }

std::string text(const pugi::xml_node& node) { return tidied(textOf(node)); }

// The status: "BOOK" in <Sts>BOOK</Sts> (up to .07) or <Sts><Cd>BOOK</Cd></Sts>.
std::string statusOf(const pugi::xml_node& entry) {
    const pugi::xml_node status = childNamed(entry, "Sts");
    if (pugi::xml_node code = childNamed(status, "Cd")) return text(code);
    return text(status);
}

// A date given as Dt, or as DtTm (its day).
std::string dateOf(const pugi::xml_node& node) {
    if (pugi::xml_node day = childNamed(node, "Dt")) return text(day).substr(0, 10);
    return text(childNamed(node, "DtTm")).substr(0, 10);
}

// A party's name: Nm directly (up to .07) or inside Pty (.08 on).
std::string partyName(const pugi::xml_node& parties, std::string_view role) {
    const pugi::xml_node party = childNamed(parties, role);
    if (pugi::xml_node name = childNamed(party, "Nm")) return text(name);
    return text(childAt(party, {"Pty", "Nm"}));
}

// What the transaction says of its purpose: the unstructured remittance
// lines, the structured creditor reference, and the end-to-end id.
std::string remittanceOf(const pugi::xml_node& details) {
    std::string all;
    const pugi::xml_node remittance = childNamed(details, "RmtInf");
    for (pugi::xml_node line : remittance.children()) {
        if (localName(line) == "Ustrd") all = joinedText(all, text(line));
        if (localName(line) == "Strd") all = joinedText(all, text(childAt(line, {"CdtrRefInf", "Ref"})));
    }
    const std::string endToEnd = text(childAt(details, {"Refs", "EndToEndId"}));
    if (endToEnd != "NOTPROVIDED") all = joinedText(all, endToEnd);
    return all;
}

StatementEntry entryOf(const pugi::xml_node& ntry, long number) {
    StatementEntry entry;
    const std::string mark = text(childNamed(ntry, "CdtDbtInd"));
    if (mark != "CRDT" && mark != "DBIT") {
        throw TableError(entryWhere(number) + ": the credit or debit mark is \"" + mark + "\", not CRDT or DBIT");
    }
    const std::string amount = text(childNamed(ntry, "Amt"));
    std::optional<std::string> signedText = amount.find(',') == std::string::npos ? signedAmount(amount, mark == "DBIT")
                                                                                  : std::nullopt;
    if (!signedText) throw TableError(entryWhere(number) + ": the amount \"" + amount + "\" is no number");
    entry.amount = *signedText;
    entry.date = dateOf(childNamed(ntry, "BookgDt"));
    entry.valueDate = dateOf(childNamed(ntry, "ValDt"));
    entry.id = text(childNamed(ntry, "AcctSvcrRef"));
    if (entry.id.empty()) entry.id = text(childNamed(ntry, "NtryRef"));
    // The counterparty: the creditor of a debit, the debtor of a credit.
    const std::string_view other = mark == "DBIT" ? "Cdtr" : "Dbtr";
    for (pugi::xml_node details : ntry.children()) {
        if (localName(details) != "NtryDtls") continue;
        for (pugi::xml_node tx : details.children()) {
            if (localName(tx) != "TxDtls") continue;
            entry.reference = joinedText(entry.reference, remittanceOf(tx));
            if (entry.name.empty()) entry.name = partyName(childNamed(tx, "RltdPties"), other);
        }
    }
    if (entry.reference.empty()) entry.reference = text(childNamed(ntry, "AddtlNtryInf"));
    return entry;
}

// The statements, notifications or reports of the document, whichever it holds.
void collectEntries(const pugi::xml_node& node, std::vector<pugi::xml_node>& entries) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = localName(child);
        if (name == "Ntry") entries.push_back(child);
        else if (name == "BkToCstmrStmt" || name == "BkToCstmrDbtCdtNtfctn" || name == "BkToCstmrAcctRpt" ||
                 name == "Stmt" || name == "Ntfctn" || name == "Rpt")
            collectEntries(child, entries);
    }
}

}  // namespace

Table readCamt(std::string_view bytes) {
    auto doc = parseXml(bytes, "the statement");
    const pugi::xml_node root = doc->document_element();
    std::string ns;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        if (std::string_view(a.name()).starts_with("xmlns") && std::string_view(a.value()).find(":xsd:camt.05") !=
                                                                    std::string_view::npos) {
            ns = a.value();
        }
    }
    if (localName(root) != "Document" || ns.empty()) {
        throw TableError("the XML is no camt statement: its root is <" + std::string(root.name()) +
                         ">, without a camt.05x namespace");
    }
    std::vector<pugi::xml_node> entries;
    collectEntries(root, entries);
    Table table;
    table.header = statementColumns();
    long number = 0;
    for (const pugi::xml_node& ntry : entries) {
        ++number;
        const std::string status = statusOf(ntry);
        if (!status.empty() && status != "BOOK") continue;  // pending or information only: not booked
        table.rows.push_back(statementRow(number, entryOf(ntry, number)));
    }
    return table;
}

}  // namespace quorvane::readers
