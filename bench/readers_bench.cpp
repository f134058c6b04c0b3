// The readers of readers/ on files of N rows made here: an xlsx sheet of
// three columns (a date, an invoice text inline, an amount), an MT940
// statement and a camt.053 statement of N entries. Each iteration reads the
// whole file into its table, as quorvane-cli does before it feeds a column.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <map>
#include <string>

#include "readers/read_table.h"

namespace {

std::string zipOf(const std::map<std::string, std::string>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : members) {
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

std::string amountOf(long i) { return std::to_string(i % 500000 / 100) + "." + std::to_string(10 + i % 90); }

std::string workbook(long rows) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    std::string sheet = "<worksheet " + ns + "><sheetData>";
    for (long r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"1\"><v>" + std::to_string(45000 + r % 700) +
                 "</v></c><c r=\"B" + n + "\" t=\"inlineStr\"><is><t>INV-" + n + "</t></is></c><c r=\"C" + n +
                 "\"><v>" + amountOf(r) + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    return zipOf({{"xl/workbook.xml", "<workbook " + ns +
                                          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                          "relationships\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                  {"xl/_rels/workbook.xml.rels",
                   "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                  {"xl/styles.xml", "<styleSheet " + ns + "><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                                                        "</styleSheet>"},
                  {"xl/worksheets/sheet1.xml", sheet}});
}

std::string mt940(long entries) {
    std::string text = ":20:STMT\r\n:25:12030000/0000202051\r\n:28C:1/1\r\n:60F:C240301EUR0,00\r\n";
    for (long i = 1; i <= entries; ++i) {
        std::string amount = amountOf(i);
        amount[amount.find('.')] = ',';
        text += ":61:2403010301" + std::string(i % 3 ? "C" : "D") + amount + "NTRFNONREF//B" + std::to_string(i) +
                "\r\n:86:166?00GUTSCHRIFT?20EREF+E" + std::to_string(i) + "?21SVWZ+INV-" + std::to_string(i) +
                "?32Customer " + std::to_string(i % 97) + "\r\n";
    }
    return text + ":62F:C240301EUR0,00\r\n";
}

std::string camt(long entries) {
    std::string text = "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                       "<BkToCstmrStmt><Stmt>";
    for (long i = 1; i <= entries; ++i) {
        text += "<Ntry><Amt Ccy=\"EUR\">" + amountOf(i) + "</Amt><CdtDbtInd>" + (i % 3 ? "CRDT" : "DBIT") +
                "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2024-03-01</Dt></BookgDt><ValDt><Dt>2024-03-02</Dt>"
                "</ValDt><AcctSvcrRef>B" + std::to_string(i) + "</AcctSvcrRef><NtryDtls><TxDtls><Refs><EndToEndId>E" +
                std::to_string(i) + "</EndToEndId></Refs><RltdPties><Dbtr><Pty><Nm>Customer</Nm></Pty></Dbtr>"
                "</RltdPties><RmtInf><Ustrd>INV-" + std::to_string(i) + "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>";
    }
    return text + "</Stmt></BkToCstmrStmt></Document>";
}

void read(benchmark::State& state, quorvane::readers::FileKind kind, const std::string& bytes) {
    for (auto _ : state) {
        quorvane::readers::Table table = quorvane::readers::readTable(kind, bytes);
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_ReadXlsx(benchmark::State& state) { read(state, quorvane::readers::FileKind::Xlsx, workbook(state.range(0))); }
void BM_ReadMt940(benchmark::State& state) { read(state, quorvane::readers::FileKind::Mt940, mt940(state.range(0))); }
void BM_ReadCamt(benchmark::State& state) { read(state, quorvane::readers::FileKind::Camt, camt(state.range(0))); }

BENCHMARK(BM_ReadXlsx)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMt940)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCamt)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
