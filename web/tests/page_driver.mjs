// The page's test driver: the page's own file server on 127.0.0.1, Debian's
// chromium driven by puppeteer-core, a fresh page in its reset state, and
// the steps the tests share (typing, reading the lists and the boxes).
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
// The project folder: given by scripts/web-test.sh, which runs this file from
// beside its driver; otherwise two folders up from web/tests/.
const root = path.resolve(process.env.QUORVANE_ROOT || path.join(here, "..", ".."));
export const site = path.resolve(process.env.QUORVANE_SITE || path.join(root, "build-web", "site"));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

let server;
export let address;
export let browser;
let profile;

// The page's own file server on 127.0.0.1, on a free port, serving `folder`.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const process = spawn("/usr/bin/python3", [path.join(root, "scripts", "serve_page.py"), folder], { stdio: ["ignore", "pipe", "inherit"] });
    process.on("error", reject);
    process.stdout.on("data", (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve({ process, address: found[0] });
    });
  });
}
async function startServer() {
  const served = await serve(site);
  server = served.process;
  return served.address;
}

// A copy of the page served without the files named: its address, and
// `stop` to end the server and remove the copy.
export async function serveCopyWithout(files) {
  const copy = mkdtempSync(path.join(tmpdir(), "quorvane-site-"));
  cpSync(site, copy, { recursive: true });
  for (const file of files) rmSync(path.join(copy, file), { force: true });
  const served = await serve(copy);
  return {
    address: served.address,
    stop: () => {
      served.process.kill();
      rmSync(copy, { recursive: true, force: true });
    },
  };
}

// The cases the page shares with the window's tests.
export const sharedCases = JSON.parse(readFileSync(path.join(root, "tests", "cases", "front_ends.json"), "utf8"));

export async function setUp() {
  address = await startServer();
  profile = mkdtempSync(path.join(tmpdir(), "quorvane-chromium-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                "--window-size=800,600"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, ignoreDefaultArgs: ["--headless=new"] });
}

export async function tearDown() {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
}

// A fresh page in its reset state, with every request it makes recorded;
// `screen` a viewport of puppeteer's (a phone's: with isMobile and hasTouch),
// `language` the browser's language (its decimal separator the page's).
export async function openPage({ screen = { width: 800, height: 600 }, language = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport(screen);
  if (language !== null) {
    await page.evaluateOnNewDocument((language) => {
      Object.defineProperty(navigator, "language", { get: () => language });
    }, language);
  }
  const requests = [];
  // Network requests only: a data: URL (the marks' pictures) is none.
  page.on("request", (request) => {
    if (!request.url().startsWith("data:")) requests.push(request.url());
  });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready=true]");
  return { page, requests };
}

export const text = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
export const value = (page, id) => page.$eval(`#${id}`, (e) => e.value);
export const lines = (page, id) => page.$$eval(`#${id} > div`, (rows) => rows.map((r) => r.textContent));
export const marked = (page) => page.$$eval("#ListBox1 > div", (rows) => rows.flatMap((r, i) => (r.classList.contains("marked") ? [i] : [])));
export const gaugePercent = (page) => page.evaluate(() => window.quorvanePage.gaugePercent());

export async function typeAmounts(page, amounts) {
  await page.focus("#Edit1");
  for (const amount of amounts) {
    await page.keyboard.type(amount);
    await page.keyboard.press("Enter");
  }
}
export async function typeInto(page, id, typed) {
  await page.click(`#${id}`, { clickCount: 3 });
  await page.keyboard.press("Backspace");
  await page.keyboard.type(typed);
}

// The box that is open: its caption, text, icon and the buttons shown.
export async function openBox(page) {
  await page.waitForSelector("#MessageBox[open]");
  return page.evaluate(() => ({
    caption: document.getElementById("MessageBoxCaption").textContent,
    text: document.getElementById("MessageBoxText").textContent,
    icon: document.querySelector("#MessageBoxIcon img:not([hidden])").getAttribute("src"),
    buttons: ["MessageBoxOK", "MessageBoxYes", "MessageBoxNo"].filter((id) => !document.getElementById(id).hidden),
  }));
}
export async function boxClosed(page) {
  await page.waitForSelector("#MessageBox:not([open])");
}
export const boxesShown = (page) => page.evaluate(() => window.quorvanePage.boxesShown);
// Answers the open box with a key and waits for the next box.
export async function answerThenNextBox(page, key) {
  const shown = await boxesShown(page);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => window.quorvanePage.boxesShown > n && document.getElementById("MessageBox").open, {}, shown);
  return openBox(page);
}
// Clicks Run and, while the run is going on, the control `id` (the click
// waits in the browser's queue for the run's first handling of events).
export async function clickDuringRun(page, ids) {
  await page.evaluate((ids) => {
    document.getElementById("Run1").click();
    ids.forEach((id, i) => setTimeout(() => document.getElementById(id).click(), i));
  }, ids);
}
export async function runIdle(page) {
  await page.waitForFunction(() => !window.quorvaneBusy);
}

// A paste into Edit1 (or another field) of what a spreadsheet puts on the
// clipboard as text.
export async function pasteIntoEdit1(page, pasted, field = "Edit1") {
  await page.focus(`#${field}`);
  await page.evaluate((pasted, field) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    document.getElementById(field).dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, pasted, field);
}

// The accessibility tree Chromium gives assistive technology, as CDP's
// Accessibility domain reports it: each node with its role, name,
// description, value, properties (live, valuetext, ...) and children's ids,
// found by the DOM id of the element behind it.
export async function accessibilityTree(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  const ids = await page.evaluate(() => Array.from(document.querySelectorAll("[id]"), (e) => e.id));
  const byBackendId = new Map();
  const document_ = await session.send("DOM.getDocument", { depth: -1 });
  const walk = (node) => {
    const id = node.attributes ? node.attributes[node.attributes.indexOf("id") + 1] : undefined;
    if (node.attributes && node.attributes.includes("id") && ids.includes(id)) byBackendId.set(node.backendNodeId, id);
    (node.children || []).forEach(walk);
  };
  walk(document_.root);
  const tree = new Map(nodes.map((node) => [node.nodeId, node]));
  const simple = (node) => ({
    role: node.role && node.role.value,
    name: node.name ? node.name.value : "",
    description: node.description ? node.description.value : "",
    value: node.value ? node.value.value : undefined,
    properties: Object.fromEntries((node.properties || []).map((p) => [p.name, p.value.value])),
    children: (node.childIds || []).map((id) => tree.get(id)).filter(Boolean),
    ignored: node.ignored,
  });
  const byId = {};
  for (const node of nodes) {
    const id = byBackendId.get(node.backendDOMNodeId);
    if (id) byId[id] = simple(node);
  }
  await session.detach();
  return { byId, simple };
}

// The box "Paste" once it is open: its caption, question, lines, the line
// chosen, where the focus is, and its buttons.
export async function openColumnChoice(page) {
  await page.waitForSelector("#ColumnChoice[open]");
  return page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    const rows = Array.from(byId("ColumnChoiceColumns").children);
    return {
      caption: byId("ColumnChoiceCaption").textContent,
      question: byId("ColumnChoiceQuestion").textContent,
      lines: rows.map((row) => row.textContent),
      chosen: rows.findIndex((row) => row.classList.contains("selected")),
      focus: document.activeElement.id,
      buttons: ["ColumnChoiceAdd", "ColumnChoiceCancel"].map((id) => byId(id).textContent),
    };
  });
}
export async function columnChoiceClosed(page) {
  await page.waitForSelector("#ColumnChoice:not([open])");
}
