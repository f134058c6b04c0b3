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
