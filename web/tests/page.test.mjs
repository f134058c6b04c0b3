// The web page in headless Chromium: amounts typed with real key events, a
// whole reconciliation with the desktop window's texts and results, the
// question answered both ways, Stop, Clear and the menu during a run, the
// error boxes, the about box, paste, copy, the layout and the tab order, and
// that nothing is fetched after the page has loaded.
//   bash scripts/web-test.sh
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync, mkdirSync } from "node:fs";
import path from "node:path";
import {
  address, answerThenNextBox, boxClosed, boxesShown, browser, clickDuringRun, columnChoiceClosed, gaugePercent,
  lines, marked, openBox, openColumnChoice, openPage, pasteIntoEdit1, runIdle, setUp, site, tearDown, text,
  typeAmounts, typeInto, value,
} from "./page_driver.mjs";

before(setUp);
after(tearDown);

describe("the window", () => {
  test("opens in the reset state: captions, gauge at 0 %, hidden labels, focus on Clear", async () => {
    const { page } = await openPage();
    assert.equal(await page.title(), "Quorvane - Kelvaro");
    assert.equal(await text(page, "Form1Caption"), "Quorvane - Kelvaro");
    assert.equal(await value(page, "VaryEdit"), "0");
    assert.equal(await text(page, "CombTot"), "0");
    assert.equal(await text(page, "CombLabel"), "0");
    for (const id of ["Label4", "PossTot", "NumofNum"]) assert.equal(await text(page, id), "", id);
    assert.deepEqual(await lines(page, "ListBox1"), []);
    assert.deepEqual(await lines(page, "ListBox2"), []);
    assert.equal(await gaugePercent(page), 0);
    for (const id of ["Label10", "TotCombLabel"]) assert.equal(await page.$eval(`#${id}`, (e) => e.checkVisibility()), false, id);
    assert.equal(await page.evaluate(() => document.activeElement.id), "ClearBtn");
    await page.close();
  });

  test("every control at its position and size, with its caption, font and colours", async () => {
    const { page } = await openPage();
    const place = (id) => page.evaluate((id) => {
      const client = document.getElementById("ClientArea").getBoundingClientRect();
      const r = document.getElementById(id).getBoundingClientRect();
      const s = getComputedStyle(document.getElementById(id));
      return { left: r.left - client.left, top: r.top - client.top, width: r.width, height: r.height,
               font: `${s.fontStyle === "italic" ? "italic " : ""}${s.fontSize} ${s.fontFamily}`, colour: s.color,
               background: s.backgroundColor, caption: document.getElementById(id).textContent };
    }, id);
    const rows = [
      // id, left, top, width, height, font, caption
      ["ClearBtn", 147, 67, 58, 26, "12px Arial", "Clear"],
      ["ListBox1", 35, 64, 102, 249, "12px Arial", ""],
      ["ListBox2", 216, 64, 97, 249, "12px Arial", ""],
      ["VaryEdit", 397, 317, 37, 23, "italic 12px Arial", ""],
      ["Run1", 328, 67, 93, 35, "19px Arial", "Run"],
      ["StopSpeedButton1", 328, 112, 93, 33, "12px Arial", "Stop"],
      ["Gauge1", 160, 96, 33, 197, "12px Arial", ""],
      ["Panel1", 0, 0, 451, 37, "12px Arial", null],
      ["Edit1", 8, 8, 105, 23, "12px Arial", ""],
      ["AddBtn", 120, 8, 53, 21, "11px Arial", "Add"],
      ["SumStr", 300, 8, 133, 25, "15px Arial", ""],
      ["DelNumBut", 180, 8, 53, 21, "11px Arial", "Delete"],
      ["Label1", 91, 41, null, 16, "13px Arial", "numbers"],
      ["Label2", 208, 41, null, 16, "13px Arial", "Success combination"],
      ["Label3", 259, 11, null, 18, "16px Arial", "Sum"],
      ["Label5", 324, 321, null, 15, "12px Arial", "Variance +/-"],
      ["Label6", 5, 321, null, 15, "12px Arial", "Total"],
      ["Label7", 183, 321, null, 15, "12px Arial", "Total"],
      ["Label8", 152, 296, null, 14, "11px Arial", "complete"],
      ["Label9", 4, 344, null, 15, "12px Arial", "Combination:"],
      ["CombLabel", 84, 344, null, 15, "12px Arial", "0"],
    ];
    for (const [id, left, top, width, height, font, caption] of rows) {
      const p = await place(id);
      assert.equal(p.left, left, `${id} left`);
      assert.equal(p.top, top, `${id} top`);
      if (width !== null) assert.equal(p.width, width, `${id} width`);
      assert.equal(p.height, height, `${id} height`);
      assert.equal(p.font, font, `${id} font`);
      if (caption !== null) assert.equal(p.caption, caption, `${id} caption`);
    }
    assert.equal((await place("Edit1")).background, "rgb(0, 255, 0)");
    assert.equal((await place("SumStr")).background, "rgb(0, 255, 255)");
    assert.equal((await place("VaryEdit")).background, "rgb(255, 255, 0)");
    assert.equal((await place("Run1")).colour, "rgb(0, 0, 255)");
    const outer = await page.$eval("#Form1", (e) => [e.offsetWidth, e.offsetHeight]);
    assert.deepEqual(outer, [467, 423]);
    // The shipped fonts, not the computer's.
    assert.equal(await page.evaluate(() => document.fonts.check("12px Arial") && [...document.fonts].every((f) => f.status === "loaded")), true);
    const tooltips = await page.evaluate(() => ["ClearBtn", "Run1", "AddBtn", "DelNumBut", "StopSpeedButton1"].map((id) => document.getElementById(id).title));
    assert.deepEqual(tooltips, ["reset values", "Run number combination", "add to possible numbers", "", ""]);
    await page.close();
  });

  test("Tab runs Clear, Variance, Run, Edit1, Add, Sum, Delete and round again", async () => {
    const { page } = await openPage();
    const seen = [await page.evaluate(() => document.activeElement.id)];
    for (let i = 0; i < 7; ++i) {
      await page.keyboard.press("Tab");
      seen.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(seen, ["ClearBtn", "VaryEdit", "Run1", "Edit1", "AddBtn", "SumStr", "DelNumBut", "ClearBtn"]);
    await page.close();
  });
});

describe("a reconciliation", () => {
  test("typed amounts to Success and 'k of N': answered No at the first match", async () => {
    const { page, requests } = await openPage();
    const loaded = requests.length;
    await typeAmounts(page, ["10", "20", "30"]);
    assert.deepEqual(await lines(page, "ListBox1"), ["10", "20", "30"]);
    assert.equal(await text(page, "NumofNum"), "3");
    await typeInto(page, "SumStr", "30");
    await page.click("#Run1");
    const box = await openBox(page);
    assert.deepEqual(box, { caption: "Confirm", text: "Success..Continue Searching?", icon: "question.svg", buttons: ["MessageBoxYes", "MessageBoxNo"] });
    // The question is asked over the match: 30 alone (combination 4 of 7).
    assert.deepEqual(await lines(page, "ListBox2"), ["30.00", "-----"]);
    assert.equal(await text(page, "CombTot"), "30.00");
    assert.equal(await text(page, "Label4"), "Success");
    assert.equal(await text(page, "PossTot"), "60.00");
    assert.deepEqual(await marked(page), [2]);
    assert.equal(await gaugePercent(page), 42);  // 3 of 7 tried before it
    await page.keyboard.press("Escape");  // No
    await boxClosed(page);
    await runIdle(page);
    assert.equal(await text(page, "CombLabel"), "3 of 7");
    assert.equal(await gaugePercent(page), 100);
    assert.deepEqual(await marked(page), [2]);
    // After a match: further work is refused until Clear.
    await page.click("#Run1");
    assert.equal((await openBox(page)).text, "Success achieved, click the Clear button.");
    await page.keyboard.press("Enter");
    await boxClosed(page);
    assert.equal(requests.length, loaded, `fetched after load: ${requests.slice(loaded)}`);
    await page.close();
  });

  test("every question answered Yes: both matches, then 'N of N'", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["10", "20", "30"]);
    await typeInto(page, "SumStr", "30");
    await page.click("#Run1");
    await openBox(page);
    const second = await answerThenNextBox(page, "Enter");  // Yes
    assert.equal(second.text, "Success..Continue Searching?");
    assert.deepEqual(await lines(page, "ListBox2"), ["30.00", "-----", "10.00", "20.00", "-----"]);
    assert.deepEqual(await marked(page), [0, 1]);
    await page.click("#MessageBoxYes");
    await boxClosed(page);
    await runIdle(page);
    assert.equal(await text(page, "CombLabel"), "7 of 7");
    // Clear starts afresh.
    await page.keyboard.down("Alt");
    await page.keyboard.press("c");
    await page.keyboard.up("Alt");
    assert.deepEqual(await lines(page, "ListBox1"), []);
    assert.deepEqual(await lines(page, "ListBox2"), []);
    assert.equal(await text(page, "CombLabel"), "0");
    assert.equal(await gaugePercent(page), 0);
    await page.close();
  });

  test("no match: 'Solution Not Found' and the count of all combinations", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["10.10", "20.20"]);
    await typeInto(page, "SumStr", "30.31");  // no combination's total, exact or in 48 bits
    await page.click("#Run1");
    await runIdle(page);
    assert.equal(await text(page, "Label4"), "Solution Not Found");
    assert.equal(await text(page, "CombLabel"), "3");
    assert.deepEqual(await lines(page, "ListBox2"), []);
    await page.close();
  });

  test("Stop during a run ends it before its last combination, after its box", async () => {
    const { page } = await openPage();
    // Ten amounts, the only match entry 0 alone: the run's very last combination.
    await typeAmounts(page, ["1", "1000", "2000", "4000", "8000", "16000", "32000", "64000", "128000", "256000"]);
    await typeInto(page, "SumStr", "1");
    await clickDuringRun(page, ["StopSpeedButton1"]);
    const box = await openBox(page);
    assert.deepEqual(box, { caption: "Information", text: "Stop Button Pressed", icon: "information.svg", buttons: ["MessageBoxOK"] });
    assert.equal(await page.evaluate(() => window.quorvaneBusy), true);  // the run waits under the box
    await page.keyboard.press("Enter");
    await boxClosed(page);
    await runIdle(page);
    assert.deepEqual(await lines(page, "ListBox2"), []);
    assert.equal(await text(page, "Label4"), "Solution Not Found");
    await page.close();
  });

  test("the about box and Clear during a run", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["1", "1000", "2000", "4000", "8000", "16000", "32000", "64000", "128000", "256000"]);
    await typeInto(page, "SumStr", "1");
    await clickDuringRun(page, ["Help1", "About1"]);
    await page.waitForSelector("#AboutBox[open]");
    assert.equal(await page.evaluate(() => window.quorvaneBusy), true);  // the run waits under the box
    await page.keyboard.press("Enter");
    await page.waitForSelector("#AboutBox:not([open])");
    // The run goes on to its match at the last combination.
    assert.equal((await openBox(page)).text, "Success..Continue Searching?");
    await page.keyboard.press("Escape");
    await boxClosed(page);
    await runIdle(page);
    assert.equal(await text(page, "CombLabel"), "1022 of 1023");
    await page.click("#ClearBtn");
    await typeAmounts(page, ["1", "1000", "2000", "4000", "8000", "16000", "32000", "64000", "128000", "256000"]);
    await typeInto(page, "SumStr", "1");
    await clickDuringRun(page, ["ClearBtn"]);
    await runIdle(page);
    // The reset ended the run without its final captions.
    assert.deepEqual(await lines(page, "ListBox1"), []);
    assert.equal(await text(page, "Label4"), "");
    assert.equal(await text(page, "CombLabel"), "0");
    await page.close();
  });
});

describe("the boxes", () => {
  const errorRows = [
    { name: "a target that is no number", amounts: ["10"], sum: "abc", message: "'abc' is not a valid floating point value." },
    { name: "an amount beyond the range", amounts: ["1000000000000000000000000000000000000000"], sum: "1", message: "Floating point overflow." },
  ];
  for (const row of errorRows) {
    test(`the error box for ${row.name}`, async () => {
      const { page } = await openPage();
      await typeAmounts(page, row.amounts);
      await typeInto(page, "SumStr", row.sum);
      await page.click("#Run1");
      assert.deepEqual(await openBox(page), { caption: "quorvane", text: row.message, icon: "error.svg", buttons: ["MessageBoxOK"] });
      await page.keyboard.press("Escape");
      await boxClosed(page);
      await runIdle(page);
      await page.close();
    });
  }

  test("an empty Sum: the information box, closed by Enter", async () => {
    const { page } = await openPage();
    await page.click("#Run1");
    assert.deepEqual(await openBox(page), { caption: "Information", text: "Please Enter a Sum value", icon: "information.svg", buttons: ["MessageBoxOK"] });
    await page.keyboard.press("Enter");
    await boxClosed(page);
    await page.close();
  });

  test("the about box: its texts, opened from the keyboard and closed by Enter", async () => {
    const { page } = await openPage();
    await page.keyboard.down("Alt");
    await page.keyboard.press("h");
    await page.keyboard.up("Alt");
    await page.keyboard.press("u");
    await page.waitForSelector("#AboutBox[open]");
    const texts = await page.$$eval("#AboutPanel .label", (labels) => labels.map((l) => l.textContent));
    assert.deepEqual(texts, ["Quorvane", "Kelvaro", "Version 2.4", "Free to use for checking any total.",
                             "quorvane@example.org", "By the Quorvane developers", "16 Jan 2010"]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "OKButton");
    await page.keyboard.press("Enter");
    await page.waitForSelector("#AboutBox:not([open])");
    await page.close();
  });
});

describe("the menu", () => {
  test("Print Form's page: the client area alone, at the top-left corner, at its screen size", async () => {
    const { page } = await openPage();
    await page.emulateMediaType("print");
    const printed = await page.evaluate(() => {
      const visible = (id) => document.getElementById(id).checkVisibility();
      const r = document.getElementById("ClientArea").getBoundingClientRect();
      return { form: visible("Form1"), notice: visible("LocalNotice"), menu: visible("MainMenu1"),
               client: [r.left, r.top, r.width, r.height] };
    });
    assert.deepEqual(printed, { form: true, notice: false, menu: false, client: [0, 0, 451, 365] });
    await page.close();
  });

  test("Exit: the tab that a page may not close says it can be closed", async () => {
    const { page } = await openPage();
    await page.keyboard.down("Alt");
    await page.keyboard.press("f");
    await page.keyboard.up("Alt");
    await page.keyboard.press("x");
    await page.waitForSelector("#Ended:not([hidden])");
    assert.equal(await page.$eval("#Form1", (e) => e.checkVisibility()), false);
    await page.close();
  });
});

test("opened from disk the module is refused, and the page says so", async () => {
  const page = await browser.newPage();
  await page.goto("file://" + path.join(site, "index.html"), { waitUntil: "load" });
  await page.waitForSelector("#LoadError:not([hidden])");
  assert.equal(await page.$eval("body", (b) => b.dataset.ready), undefined);
  await page.close();
});

describe("paste, marks and copy", () => {
  test("a pasted column is added as typed, with one message for the lines left out", async () => {
    const { page } = await openPage();
    await pasteIntoEdit1(page, "10\r\n0\r\nx\r\n20\r\n");
    const box = await openBox(page);
    assert.equal(box.text, "2 of 4 rows added. Not added:\n\"0\" (a lone 0)\n\"x\" (not a plain number)");
    await page.keyboard.press("Enter");
    await boxClosed(page);
    assert.deepEqual(await lines(page, "ListBox1"), ["10", "20"]);
    // One cell with its line break is a plain paste into the field.
    await pasteIntoEdit1(page, "12.50\r\n");
    await runIdle(page);
    assert.equal(await value(page, "Edit1"), "12.50");
    await page.close();
  });

  test("Copy All of the result list and Copy of a selected amount", async () => {
    const { page } = await openPage();
    await page.browserContext().overridePermissions(address, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    await typeAmounts(page, ["10", "20", "30"]);
    await typeInto(page, "SumStr", "30");
    await page.click("#Run1");
    await openBox(page);
    await page.keyboard.press("Escape");
    await boxClosed(page);
    await runIdle(page);
    await page.click("#ListBox2", { button: "right" });
    await page.click("#CopyAllItem");
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== "");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "30.00\n-----");
    await page.click("#ListBox1 > div:nth-child(2)");
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) === "20");
    await page.close();
  });
});

describe("the choice of a column", () => {
  // Rows of one amount and one invoice number under their headers, as a
  // spreadsheet copies them.
  const amountsAndInvoices = (amounts) =>
    "Amount\tInvoice\r\n" + amounts.map((amount, i) => `${amount}\t${1006 + i}\r\n`).join("");

  test("Issue22_two columns: the box lists both, the amounts chosen, and Enter adds them alone", async () => {
    const { page } = await openPage();
    await pasteIntoEdit1(page, amountsAndInvoices(["$1,337.30", "$618.24", "($40.00)"]));
    assert.deepEqual(await openColumnChoice(page), {
      caption: "Paste",
      question: "The rows hold several columns. Add which one?",
      lines: ["Column 1: Amount ($1,337.30, $618.24, ($40.00), ...)", "Column 2: Invoice (1006, 1007, 1008, ...)"],
      chosen: 0,
      focus: "ColumnChoiceColumns",
      buttons: ["Add", "Cancel"],
    });
    assert.equal(await page.evaluate(() => window.quorvaneBusy), true);  // the paste waits for the answer
    await page.keyboard.press("Enter");
    await columnChoiceClosed(page);
    await runIdle(page);
    assert.deepEqual(await lines(page, "ListBox1"), ["1337.30", "618.24", "-40.00"]);
    assert.equal(await text(page, "NumofNum"), "3");
    assert.equal(await boxesShown(page), 1);  // the choice, and no other box
    await page.close();
  });

  const adding = [
    { name: "Enter", answer: (page) => page.keyboard.press("Enter") },
    { name: "Add", answer: (page) => page.click("#ColumnChoiceAdd") },
    {
      name: "Alt+A",
      answer: async (page) => {
        await page.keyboard.down("Alt");
        await page.keyboard.press("a");
        await page.keyboard.up("Alt");
      },
    },
    { name: "a double click on the line", answer: (page) => page.click("#ColumnChoiceColumns > div:nth-child(2)", { count: 2 }) },
  ];
  for (const row of adding) {
    test(`Issue22_ArrowDown then ${row.name} adds the other column`, async () => {
      const { page } = await openPage();
      await pasteIntoEdit1(page, amountsAndInvoices(["1337.30", "618.24"]));
      await openColumnChoice(page);
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press("ArrowDown");  // the last line stays chosen
      assert.equal((await openColumnChoice(page)).chosen, 1);
      await row.answer(page);
      await columnChoiceClosed(page);
      await runIdle(page);
      assert.deepEqual(await lines(page, "ListBox1"), ["1006", "1007"]);
      await page.close();
    });
  }

  const cancelling = [
    { name: "Escape", answer: (page) => page.keyboard.press("Escape") },
    { name: "Cancel", answer: (page) => page.click("#ColumnChoiceCancel") },
    { name: "the close box", answer: (page) => page.click("#ColumnChoiceClose") },
  ];
  for (const row of cancelling) {
    test(`Issue22_${row.name} in the choice adds nothing and leaves Edit1 as it was`, async () => {
      const { page } = await openPage();
      await page.focus("#Edit1");
      await page.keyboard.type("9");
      await pasteIntoEdit1(page, amountsAndInvoices(["1337.30", "618.24"]));
      await openColumnChoice(page);
      await row.answer(page);
      await columnChoiceClosed(page);
      await runIdle(page);
      assert.deepEqual(await lines(page, "ListBox1"), []);
      assert.equal(await value(page, "Edit1"), "9");
      assert.equal(await boxesShown(page), 1);
      await page.close();
    });
  }

  test("Issue22_the summary after the chosen column counts its rows, as on the desktop", async () => {
    const { page } = await openPage();
    // 200 rows whose amounts have a group of two digits: the invoice numbers
    // are the only column of amounts, so they are preselected.
    await pasteIntoEdit1(page, amountsAndInvoices(Array(200).fill("12,34")));
    assert.equal((await openColumnChoice(page)).chosen, 1);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    const box = await openBox(page);
    const reason = "\n\"12,34\" (the thousands separators do not group the digits in threes)";
    assert.deepEqual(box, {
      caption: "Information",
      text: "0 of 200 rows added. Not added:" + reason.repeat(10) + "\nand 190 more",
      icon: "information.svg",
      buttons: ["MessageBoxOK"],
    });
    await page.keyboard.press("Enter");
    await boxClosed(page);
    await runIdle(page);
    assert.deepEqual(await lines(page, "ListBox1"), []);
    await page.close();
  });

  test("Issue22_an event while the choice is open waits for its answer and runs after the paste", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["5"]);
    await pasteIntoEdit1(page, amountsAndInvoices(["1337.30", "618.24"]));
    await openColumnChoice(page);
    await page.evaluate(() => document.getElementById("AddBtn").click());  // Edit1 empty: Add adds nothing
    await page.evaluate(() => document.getElementById("ClearBtn").click());
    assert.deepEqual(await lines(page, "ListBox1"), ["5"]);
    await page.keyboard.press("Enter");
    await columnChoiceClosed(page);
    await runIdle(page);
    assert.deepEqual(await lines(page, "ListBox1"), []);  // added, then cleared
    assert.equal(await text(page, "NumofNum"), "");
    await page.close();
  });

  test("Issue22_after a match a paste of columns is refused once, without the choice", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["10", "20", "30"]);
    await typeInto(page, "SumStr", "30");
    await page.click("#Run1");
    await openBox(page);
    await page.keyboard.press("Escape");
    await boxClosed(page);
    await runIdle(page);
    const shown = await boxesShown(page);
    await pasteIntoEdit1(page, amountsAndInvoices(["1337.30", "618.24"]));
    assert.equal((await openBox(page)).text, "Success achieved, click the Clear button.");
    await page.keyboard.press("Enter");
    await boxClosed(page);
    await runIdle(page);
    assert.equal(await boxesShown(page), shown + 1);
    assert.deepEqual(await lines(page, "ListBox1"), ["10", "20", "30"]);
    await page.close();
  });
});

// Not a check: the picture for the README and the time of a search with no
// match over 30 amounts, written where QUORVANE_WEB_REPORT says.
test("screenshot and timing for the README", { skip: !process.env.QUORVANE_WEB_REPORT }, async () => {
  const { page } = await openPage();
  const amounts = Array.from({ length: 30 }, (_, i) => String(100 + i * 37) + ".13");
  await typeAmounts(page, amounts);
  await typeInto(page, "SumStr", "0.01");
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const ms = await page.evaluate(async () => {
      const label = document.getElementById("Label4");
      label.textContent = "";
      const started = performance.now();
      document.getElementById("Run1").click();
      while (label.textContent !== "Solution Not Found") await new Promise((r) => setTimeout(r, 0));
      return performance.now() - started;
    });
    times.push(ms);
  }
  const report = process.env.QUORVANE_WEB_REPORT;
  mkdirSync(path.dirname(report), { recursive: true });
  writeFileSync(report, JSON.stringify({ runsMs: times }, null, 2));
  await page.close();
  // The state of the desktop window's screenshot (docs/screenshot.png): the
  // first match listed and the question answered No.
  const { page: shown } = await openPage();
  await typeAmounts(shown, ["120.50", "75.25", "300", "44.75", "210.10", "18.40"]);
  await typeInto(shown, "SumStr", "165.25");
  await shown.click("#Run1");
  await openBox(shown);
  await shown.keyboard.press("Escape");
  await boxClosed(shown);
  await runIdle(shown);
  await shown.evaluate(() => document.activeElement.blur());
  await shown.mouse.move(0, 0);
  const clip = await shown.evaluate(() => {
    const menu = document.getElementById("MainMenu1").getBoundingClientRect();
    const client = document.getElementById("ClientArea").getBoundingClientRect();
    return { x: client.left, y: menu.top, width: client.width, height: client.bottom - menu.top };
  });
  await shown.screenshot({ path: path.join(path.dirname(report), "web-window.png"), clip });
  await shown.close();
});
