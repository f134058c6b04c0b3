// The cases the page shares with the window's tests (tests/cases/front_ends.json):
// the amount column a copied table preselects, a pasted cell made plain in
// Edit1, Sum and Variance, Copy in the result list, the error box's caption.
//   bash scripts/web-test.sh
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import {
  address, boxClosed, columnChoiceClosed, lines, openBox, openColumnChoice, openPage, pasteIntoEdit1, runIdle,
  setUp, sharedCases, tearDown, typeAmounts, typeInto, value,
} from "./page_driver.mjs";

before(setUp);
after(tearDown);

// The browser's language whose decimal separator is the case's.
const languageOf = (row) => (row.separator === "," ? "de-DE" : "en-US");

describe("Issue35_the amount column of a copied table", () => {
  for (const row of sharedCases.columnChoice) {
    test(row.name, async () => {
      const { page } = await openPage({ language: languageOf(row) });
      await pasteIntoEdit1(page, row.rows.map((cells) => cells.join("\t")).join("\r\n") + "\r\n");
      const choice = await openColumnChoice(page);
      assert.equal(choice.lines[choice.chosen], row.chosen);
      await page.keyboard.press("Enter");
      await columnChoiceClosed(page);
      await runIdle(page);
      assert.deepEqual(await lines(page, "ListBox1"), row.added);
      await page.close();
    });
  }
});

describe("Issue35_one cell pasted into a field", () => {
  for (const row of sharedCases.pastedCell) {
    test(row.name, async () => {
      const { page } = await openPage({ language: languageOf(row) });
      await page.$eval(`#${row.field}`, (field) => (field.value = ""));
      await pasteIntoEdit1(page, row.pasted, row.field);
      await runIdle(page);
      assert.equal(await value(page, row.field), row.shown);
      if (row.enter) {
        await page.keyboard.press("Enter");
        await runIdle(page);
        assert.deepEqual(await lines(page, "ListBox1"), row.added);
      }
      assert.equal(await page.evaluate(() => window.quorvanePage.boxesShown), 0);
      await page.close();
    });
  }
});

test("Issue35_Copy in the result list takes the match holding the selected line", async () => {
  const table = sharedCases.resultCopy;
  const { page } = await openPage();
  await page.browserContext().overridePermissions(address, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await typeAmounts(page, table.amounts);
  await typeInto(page, "SumStr", table.sum);
  await page.click("#Run1");
  await openBox(page);
  await page.keyboard.press("Enter");  // Yes: the search goes on
  await page.waitForFunction(() => window.quorvanePage.boxesShown === 2 && document.getElementById("MessageBox").open);
  await page.keyboard.press("Escape");  // No at the second match
  await boxClosed(page);
  await runIdle(page);
  assert.deepEqual(await lines(page, "ListBox2"), table.lines);
  assert.ok(table.cases.length > 0);
  for (const c of table.cases) {
    await page.evaluate(() => navigator.clipboard.writeText("before"));
    await page.click(`#ListBox2 > div:nth-child(${c.selected + 1})`);
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== "before");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), c.copied, c.name);
  }
  await page.close();
});

describe("Issue35_the error box's caption", () => {
  for (const row of sharedCases.errorCaption) {
    test(row.name, async () => {
      const { page } = await openPage();
      assert.equal(new URL("quorvane.wasm", address).pathname, row.pageModule);
      await typeAmounts(page, row.amounts);
      await typeInto(page, "SumStr", row.sum);
      await page.click("#Run1");
      const box = await openBox(page);
      assert.deepEqual([box.caption, box.text], [row.pageCaption, row.text]);
      await page.keyboard.press("Enter");
      await boxClosed(page);
      await runIdle(page);
      await page.close();
    });
  }
});

// A file dropped on the numbers list, as a file manager drops it: a drag
// whose DataTransfer holds the file.
async function dropFile(page, target, name, bytes) {
  await page.evaluate((target, name, bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], name));
    const element = document.getElementById(target);
    for (const type of ["dragenter", "dragover", "drop"]) {
      element.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
    }
  }, target, name, Array.from(bytes));
}
const utf8 = (text) => Buffer.from(text, "utf8");

describe("Issue35_a file dropped on the page", () => {
  const workbook = " cannot be read: an xlsx or ods workbook, which the desktop window and quorvane-cli read " +
    "(this page reads text files of one amount a line or of tab-separated cells); or copy its cells and paste them here";
  const rows = [
    { name: "a text of one amount a line", file: "amounts.txt", target: "ListBox1", bytes: utf8("12.50\n$1,337.30\n-3\n"),
      added: ["12.50", "1337.30", "-3"] },
    { name: "tab-separated invoices and amounts, the amounts preselected", file: "ledger.txt", target: "Edit1",
      bytes: utf8("Invoice\tAmount\r\nINV-1001\t$1,337.30\r\nINV-1002\t$618.24\r\n"),
      chosen: "Column 2: Amount ($1,337.30, $618.24)", added: ["1337.30", "618.24"] },
    { name: "35 lines: 30 added, one message naming quorvane-cli --limit", file: "many.txt", target: "ListBox1",
      bytes: utf8(Array.from({ length: 35 }, (_, i) => String(i + 1)).join("\n")),
      added: Array.from({ length: 30 }, (_, i) => String(i + 1)),
      message: "30 of 35 rows added. Not added:\n" + [31, 32, 33, 34, 35].map((n) => `"${n}" (the list is full)`).join("\n") +
        "\nTo search all of them: quorvane-cli --limit=N takes up to N amounts." },
    { name: "an xlsx workbook", file: "ledger.xlsx", target: "ListBox1",
      bytes: Buffer.concat([Buffer.from([0x50, 0x4b, 3, 4, 0x14, 0]), utf8("xl/workbook.xml")]), added: [],
      message: "\"ledger.xlsx\"" + workbook },
    { name: "an ods spreadsheet", file: "ledger.ods", target: "ListBox1",
      bytes: Buffer.concat([Buffer.from([0x50, 0x4b, 3, 4, 0x14, 0]), utf8("mimetypeapplication/vnd.oasis.opendocument.spreadsheet")]),
      added: [], message: "\"ledger.ods\"" + workbook },
    { name: "a CSV file", file: "ledger.csv", target: "ListBox1", bytes: utf8("Invoice,Amount\nINV-1001,\"$5.00\"\n"), added: [],
      message: "\"ledger.csv\" cannot be read: a CSV text, which the desktop window and quorvane-cli read " +
        "(this page reads text files of one amount a line or of tab-separated cells); or copy its cells and paste them here" },
  ];
  for (const row of rows) {
    test(row.name, async () => {
      const { page, requests } = await openPage();
      const before = requests.length;
      await dropFile(page, row.target, row.file, row.bytes);
      if (row.chosen) {
        const choice = await openColumnChoice(page);
        assert.equal(choice.lines[choice.chosen], row.chosen);
        await page.keyboard.press("Enter");
        await columnChoiceClosed(page);
      }
      if (row.message) {
        const box = await openBox(page);
        assert.deepEqual([box.caption, box.text], ["Information", row.message]);
        await page.keyboard.press("Enter");
        await boxClosed(page);
      }
      await runIdle(page);
      assert.deepEqual(await lines(page, "ListBox1"), row.added);
      assert.equal(requests.length, before);  // read in the page: nothing fetched
      await page.close();
    });
  }
});

test("Issue35_a cell pasted into Variance during a run is made plain, and the run goes on to its match", async () => {
  const { page } = await openPage();
  const amounts = ["1", "1000", "2000", "4000", "8000", "16000", "32000", "64000", "128000", "256000",
                   "512000", "1024000", "2048000", "4096000", "8192000", "16384000"];
  await typeAmounts(page, amounts);
  await typeInto(page, "SumStr", "1");
  await page.evaluate(() => {
    document.getElementById("Run1").click();
    setTimeout(() => {
      const field = document.getElementById("VaryEdit");
      field.focus();
      field.select();
      const data = new DataTransfer();
      data.setData("text/plain", "$0.50");
      field.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
      window.pastedDuringRun = window.quorvaneBusy;
    }, 0);
  });
  const box = await openBox(page);  // the one match, entry 0 alone: the run's last combination
  assert.equal(box.text, "Success..Continue Searching?");
  assert.equal(await page.evaluate(() => window.pastedDuringRun), true);
  await page.keyboard.press("Escape");
  await boxClosed(page);
  await runIdle(page);
  assert.equal(await value(page, "VaryEdit"), "0.50");  // the paste waited for the run's events, or its box
  assert.deepEqual(await lines(page, "ListBox2"), ["1.00", "-----"]);
  await page.close();
});
