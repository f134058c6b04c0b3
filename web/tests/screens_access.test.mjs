// The page on a phone and on a large screen (scaled to fit, every control
// inside the screen and reachable by a tap or a click), what a screen reader
// is given (Chromium's accessibility tree), and a module that does not load.
//   bash scripts/web-test.sh
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import {
  accessibilityTree, boxClosed, browser, columnChoiceClosed, lines, openBox, openColumnChoice, openPage,
  pasteIntoEdit1, runIdle, serveCopyWithout, setUp, site, tearDown, typeAmounts, typeInto,
} from "./page_driver.mjs";

before(setUp);
after(tearDown);

// The controls a user reaches: the menu titles, the buttons, fields and lists.
const controls = ["File1", "Help1", "Edit1", "AddBtn", "SumStr", "DelNumBut", "ClearBtn", "Run1", "StopSpeedButton1",
                  "VaryEdit", "ListBox1", "ListBox2", "Gauge1"];

// Each control's box on the screen, and whether a tap at its centre lands on it.
function controlsOnScreen(page) {
  return page.evaluate((ids) => {
    const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight;
    const form = document.getElementById("Form1").getBoundingClientRect();
    return {
      scale: window.quorvanePage.scale,
      formInside: inside(form),
      form: [form.width, form.height],
      viewport: [window.innerWidth, window.innerHeight],
      scrolls: document.documentElement.scrollWidth > window.innerWidth,
      controls: ids.map((id) => {
        const element = document.getElementById(id);
        const r = element.getBoundingClientRect();
        const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return { id, inside: inside(r), reached: hit !== null && (hit === element || element.contains(hit)) };
      }),
    };
  }, controls);
}

describe("Issue35_the page on any screen", () => {
  test("on a phone, 390 x 844: scaled down to fit, every control inside and reached by a tap", async () => {
    const { page } = await openPage({ screen: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } });
    const shown = await controlsOnScreen(page);
    assert.ok(shown.scale < 1, `scale ${shown.scale}`);
    assert.equal(shown.formInside, true);
    assert.equal(shown.scrolls, false);
    assert.deepEqual(shown.controls.filter((c) => !c.inside || !c.reached), []);
    // The window's layout inside is as it is at full size, only smaller.
    assert.ok(Math.abs(shown.form[0] - 467 * shown.scale) < 0.5 && Math.abs(shown.form[1] - 423 * shown.scale) < 0.5, `form ${shown.form}`);
    await page.tap("#Edit1");
    await page.keyboard.type("12.50");
    await page.tap("#AddBtn");
    await page.waitForFunction(() => document.querySelectorAll("#ListBox1 > div").length === 1);
    assert.deepEqual(await lines(page, "ListBox1"), ["12.50"]);
    await page.tap("#Run1");  // no Sum: the box, inside the screen
    await openBox(page);
    const box = await page.$eval("#MessageBox", (b) => {
      const r = b.getBoundingClientRect();
      return r.left >= 0 && r.right <= window.innerWidth && r.top >= 0 && r.bottom <= window.innerHeight;
    });
    assert.equal(box, true);
    await page.tap("#MessageBoxOK");
    await boxClosed(page);
    await page.tap("#File1");
    const menu = await page.$eval("#File1Items", (m) => {
      const r = m.getBoundingClientRect();
      return !m.hidden && r.right <= window.innerWidth && r.bottom <= window.innerHeight;
    });
    assert.equal(menu, true);
    await page.close();
  });

  test("on a large screen, 1920 x 1080: scaled up in a whole step, every control inside and reached by a click", async () => {
    const { page } = await openPage({ screen: { width: 1920, height: 1080 } });
    const shown = await controlsOnScreen(page);
    assert.equal(shown.scale, 2);
    assert.equal(shown.formInside, true);
    assert.deepEqual(shown.controls.filter((c) => !c.inside || !c.reached), []);
    await typeAmounts(page, ["10", "20"]);
    await page.click("#ListBox1 > div:nth-child(2)");
    await page.click("#DelNumBut");
    await runIdle(page);
    assert.deepEqual(await lines(page, "ListBox1"), ["10"]);
    await page.close();
  });

  test("at 800 x 600 the window keeps its own size", async () => {
    const { page } = await openPage();
    const shown = await controlsOnScreen(page);
    assert.equal(shown.scale, 1);
    assert.deepEqual(shown.form, [467, 423]);
    await page.close();
  });
});

describe("Issue35_what a screen reader is given", () => {
  test("the status and each match in polite live regions, the gauge a progressbar, the rows options of their lists", async () => {
    const { page } = await openPage();
    await typeAmounts(page, ["10", "20", "30"]);
    let { byId, simple } = await accessibilityTree(page);
    assert.deepEqual([byId.Label4.role, byId.Label4.properties.live], ["status", "polite"]);
    assert.equal(byId.Announcer.properties.live, "polite");
    assert.deepEqual([byId.Gauge1.role, byId.Gauge1.name, byId.Gauge1.value, byId.Gauge1.properties.valuemax],
                     ["progressbar", "complete", 0, 100]);
    for (const [id, name] of [["ListBox1", "numbers"], ["ListBox2", "Success combination"]]) {
      assert.deepEqual([byId[id].role, byId[id].name], ["listbox", name]);
    }
    const options = byId.ListBox1.children.map(simple).map((node) => [node.role, node.name]);
    assert.deepEqual(options, [["option", "10"], ["option", "20"], ["option", "30"]]);
    await typeInto(page, "SumStr", "30");
    await page.click("#Run1");
    await openBox(page);
    ({ byId } = await accessibilityTree(page));
    assert.deepEqual([byId.MessageBox.role, byId.MessageBox.name, byId.MessageBox.description],
                     ["dialog", "Confirm", "Success..Continue Searching?"]);
    await page.keyboard.press("Escape");
    await boxClosed(page);
    await runIdle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "Run1");  // the focus back where it was
    ({ byId, simple } = await accessibilityTree(page));
    assert.equal(await page.$eval("#Announcer", (a) => a.textContent), "Success combination: 30.00");
    assert.deepEqual(byId.Label4.children.map(simple).map((node) => node.name), ["Success"]);
    assert.deepEqual(byId.ListBox2.children.map(simple).map((node) => node.role), ["option", "option"]);
    assert.equal(byId.Gauge1.value, await page.evaluate(() => window.quorvanePage.gaugePercent()));
    await page.close();
  });

  test("the box Paste is a dialog described by its question, and gives the focus back", async () => {
    const { page } = await openPage();
    await pasteIntoEdit1(page, "Invoice\tAmount\r\n10231\t$5.00\r\n10232\t$6.00\r\n");
    await openColumnChoice(page);
    const { byId } = await accessibilityTree(page);
    assert.deepEqual([byId.ColumnChoice.role, byId.ColumnChoice.name, byId.ColumnChoice.description],
                     ["dialog", "Paste", "The rows hold several columns. Add which one?"]);
    await page.keyboard.press("Escape");
    await columnChoiceClosed(page);
    await runIdle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "Edit1");
    await page.close();
  });
});

describe("Issue35_a module that does not load", () => {
  async function failedPage(url, prepare = async () => {}) {
    const page = await browser.newPage();
    await prepare(page);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForSelector("#LoadError:not([hidden])");
    const state = await page.evaluate(() => ({
      text: document.getElementById("LoadError").textContent,
      disabled: Array.from(document.querySelectorAll("#ClientArea button, #ClientArea input"))
        .filter((c) => !c.disabled).map((c) => c.id),
      ready: document.body.dataset.ready,
    }));
    return { page, state };
  }

  test("the module missing from a served copy: named, and the controls disabled", async () => {
    const served = await serveCopyWithout(["quorvane.wasm"]);
    try {
      const { page, state } = await failedPage(served.address);
      assert.match(state.text, /^The page's program could not be loaded: quorvane\.wasm is missing beside the page \(the server answered 404/);
      assert.deepEqual(state.disabled, []);
      assert.equal(state.ready, undefined);
      await page.click("#Edit1").catch(() => {});
      await page.keyboard.type("12");
      assert.equal(await page.$eval("#Edit1", (e) => e.value), "");
      await page.close();
    } finally {
      served.stop();
    }
  });

  test("a browser without WebAssembly is told so", async () => {
    const { address } = await import("./page_driver.mjs");
    const { page, state } = await failedPage(address, (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }));
    assert.match(state.text, /^This browser cannot run WebAssembly/);
    assert.deepEqual(state.disabled, []);
    await page.close();
  });

  test("opened from disk, the browser's refusal of file:// is named", async () => {
    const { page, state } = await failedPage("file://" + path.join(site, "index.html"));
    assert.match(state.text, /opened from disk \(file:\/\/\), the browser refuses it/);
    assert.deepEqual(state.disabled, []);
    await page.close();
  });
});
