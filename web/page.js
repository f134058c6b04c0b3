// The page's wiring: every event of a control calls the core handler the
// desktop window calls for it (through the module's qv_handle), and the menu
// commands run here. A handler that waits (for a box, or for the browser
// during a run) leaves the page live: an event meanwhile is queued, and the
// run takes it when it handles its pending events, as the desktop's does.
"use strict";

(() => {
  const byId = (id) => document.getElementById(id);
  const { PageWindow, Box } = QuorvaneWindow;
  // The module's handler numbers.
  const Handler = { Clear: 0, Add: 1, Edit1KeyDown: 2, Delete: 3, Run: 4, Stop: 5, Paste: 6, Exit: 7, Drop: 8,
                    FieldPaste: 9, Copy: 10 };
  // The module's EditField numbers of Sum and Variance.
  const fieldNumber = { SumStr: 1, VaryEdit: 2 };
  const kEnterKey = 13;

  const page = new PageWindow();
  let module = null;
  let waiting = 0;  // handlers suspended while the browser runs (a run, a box)
  let ended = false;

  // Runs a core handler, or queues it while another one waits.
  async function handle(handler, key = 0, text = "") {
    if (module === null) return;
    if (waiting > 0) {
      page.queueEvent(handler, key, text);
      return;
    }
    ++waiting;
    try {
      const call = (e) => module.ccall("qv_handle", null, ["number", "number", "string"], [e.handler, e.key, e.text], { async: true });
      await call({ handler, key, text });
      // Events that came while it waited for a box alone: in their order.
      for (let e = page.takeQueued(); e !== null; e = page.takeQueued()) await call(e);
    } finally {
      --waiting;
    }
  }

  // ---- The buttons and Edit1
  const clicks = {
    ClearBtn: Handler.Clear,
    AddBtn: Handler.Add,
    DelNumBut: Handler.Delete,
    Run1: Handler.Run,
    StopSpeedButton1: Handler.Stop,
  };
  for (const [id, handler] of Object.entries(clicks)) {
    byId(id).addEventListener("click", () => {
      if (!ended) handle(handler);
    });
  }
  // The speed button takes no keyboard focus.
  byId("StopSpeedButton1").addEventListener("mousedown", (event) => event.preventDefault());

  byId("Edit1").addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !event.altKey && !event.ctrlKey) {
      event.preventDefault();
      handle(Handler.Edit1KeyDown, kEnterKey);
    }
  });
  byId("Edit1").addEventListener("paste", (event) => {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    handle(Handler.Paste, 0, text);
  });
  // Sum and Variance: one pasted cell made plain, as in Edit1 (the module
  // does it, during a run too: the paste waits in the queue of events).
  for (const id of ["SumStr", "VaryEdit"]) {
    byId(id).addEventListener("paste", (event) => {
      if (module === null || !event.clipboardData) return;
      event.preventDefault();
      handle(Handler.FieldPaste, fieldNumber[id], event.clipboardData.getData("text/plain"));
    });
  }

  // ---- A file dropped on the numbers list or Edit1: nothing is read before
  // the drop; its name and bytes go to the module, which reads it (each byte
  // handed over as the character of its value).
  function bytesAsText(buffer) {
    const bytes = new Uint8Array(buffer);
    let text = "";
    // The byte 0 goes as U+0100, which the module reads back as 0: a text for
    // the module ends at a character 0.
    for (let at = 0; at < bytes.length; at += 8192) {
      text += String.fromCharCode(...Array.from(bytes.subarray(at, at + 8192), (b) => (b === 0 ? 0x100 : b)));
    }
    return text;
  }
  // A file dropped beside the lists is not opened in place of the page.
  for (const type of ["dragover", "drop"]) {
    document.addEventListener(type, (event) => {
      if (event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files")) event.preventDefault();
    });
  }
  for (const id of ["ListBox1", "Edit1"]) {
    const target = byId(id);
    const carriesFile = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files");
    target.addEventListener("dragover", (event) => {
      if (!carriesFile(event) || module === null) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    });
    target.addEventListener("drop", async (event) => {
      if (!carriesFile(event) || module === null) return;
      event.preventDefault();
      const file = event.dataTransfer.files[0];
      if (!file) return;
      const name = file.name.replace(/[\r\n]/g, " ");
      handle(Handler.Drop, 0, name + "\n" + bytesAsText(await file.arrayBuffer()));
    });
  }

  // ---- The lists: a click selects a line; Copy and Copy All
  function selectByClick(list, event) {
    const row = event.target.closest(".listbox > div");
    if (!row || row.parentElement !== list) return;
    PageWindow.select(list, Array.prototype.indexOf.call(list.children, row));
  }
  // What Copy takes, by the rule the window's lists follow (the module's
  // CopiedLines): the numbers list its selected entry, the result list the
  // match holding its selected line; either every line when none is selected.
  const CopyTakes = { SelectedOrAll: 0, SelectedMatchOrAll: 1, All: 2 };
  const copyTakes = { ListBox1: CopyTakes.SelectedOrAll, ListBox2: CopyTakes.SelectedMatchOrAll };
  function copy(list, takes) {
    const rows = Array.from(list.children);
    if (rows.length === 0) return;  // what the clipboard held stays
    const lines = rows.map((row) => row.textContent).join("\n");
    handle(Handler.Copy, takes, PageWindow.selectedIndex(list) + "\n" + lines);
  }
  // The module's copy: the text on the clipboard.
  page.putOnClipboard = (text) => {
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).catch(() => copyByCommand(text));
    } else {
      copyByCommand(text);
    }
  };
  function copyByCommand(text) {
    const onCopy = (event) => {
      event.clipboardData.setData("text/plain", text);
      event.preventDefault();
    };
    document.addEventListener("copy", onCopy, { once: true });
    document.execCommand("copy");
  }
  let menuList = null;
  for (const id of ["ListBox1", "ListBox2"]) {
    const list = byId(id);
    list.addEventListener("mousedown", (event) => {
      if (event.button === 0) selectByClick(list, event);
    });
    list.addEventListener("keydown", (event) => {
      if ((event.ctrlKey || event.metaKey) && (event.key === "c" || event.key === "C")) {
        event.preventDefault();
        copy(list, copyTakes[id]);
      }
    });
    list.addEventListener("contextmenu", (event) => {
      event.preventDefault();
      menuList = list;
      const menu = byId("ListMenu");
      const empty = list.children.length === 0;
      byId("CopyItem").disabled = empty;
      byId("CopyAllItem").disabled = empty;
      menu.hidden = false;
      // Kept on the screen, which may be a phone's.
      menu.style.left = Math.max(0, Math.min(event.clientX, window.innerWidth - menu.offsetWidth)) + "px";
      menu.style.top = Math.max(0, Math.min(event.clientY, window.innerHeight - menu.offsetHeight)) + "px";
    });
  }
  byId("CopyItem").addEventListener("click", () => {
    byId("ListMenu").hidden = true;
    if (menuList) copy(menuList, copyTakes[menuList.id]);
  });
  byId("CopyAllItem").addEventListener("click", () => {
    byId("ListMenu").hidden = true;
    if (menuList) copy(menuList, CopyTakes.All);
  });

  // ---- The menu
  const menus = { File1: byId("File1Items"), Help1: byId("Help1Items") };
  function closeMenus() {
    for (const [id, items] of Object.entries(menus)) {
      items.hidden = true;
      byId(id).classList.remove("open");
    }
    byId("ListMenu").hidden = true;
  }
  function openMenu(id) {
    closeMenus();
    menus[id].hidden = false;
    byId(id).classList.add("open");
    menus[id].querySelector(".menuitem").focus();
  }
  for (const id of Object.keys(menus)) {
    byId(id).addEventListener("mousedown", (event) => event.preventDefault());
    byId(id).addEventListener("click", () => (menus[id].hidden ? openMenu(id) : closeMenus()));
    menus[id].addEventListener("keydown", (event) => {
      const item = menus[id].querySelector(`.menuitem[data-key="${event.key.toLowerCase()}"]`);
      if (event.key === "Escape") {
        closeMenus();
      } else if (item) {
        event.preventDefault();
        item.click();
      } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        const items = Array.from(menus[id].querySelectorAll(".menuitem"));
        const at = items.indexOf(document.activeElement);
        items[(at + (event.key === "ArrowDown" ? 1 : items.length - 1)) % items.length].focus();
      }
    });
  }
  document.addEventListener("mousedown", (event) => {
    if (!event.target.closest(".menu") && !event.target.closest("#ListMenu")) closeMenus();
  });

  // File > Print Form: the print stylesheet puts the client area alone on the page.
  byId("PrintForm1").addEventListener("click", () => {
    closeMenus();
    window.print();
  });
  // File > Exit: a run still going on is stopped; the window closes where
  // the browser lets a page close it, and otherwise says the tab can be closed.
  byId("Exit1").addEventListener("click", () => {
    closeMenus();
    if (waiting > 0) handle(Handler.Exit);
    ended = true;
    window.close();
    byId("FormFrame").hidden = true;
    byId("LocalNotice").hidden = true;
    byId("Ended").hidden = false;
  });
  // Help > About: modal, closed by OK (Enter), Escape or the close box.
  byId("About1").addEventListener("click", () => {
    closeMenus();
    showAbout();
  });
  function showAbout() {
    const box = byId("AboutBox");
    ++page.openBoxes;
    const focusBefore = document.activeElement;
    const done = () => {
      box.close();
      QuorvaneWindow.giveFocusBack(focusBefore);
    };
    box.addEventListener(
      "close",
      () => {
        --page.openBoxes;
        if (page.openBoxes === 0) page.boxClosedWaiters.splice(0).forEach((wake) => wake());
      },
      { once: true },
    );
    byId("OKButton").onclick = done;
    byId("AboutBoxClose").onclick = done;
    box.showModal();
    byId("OKButton").focus();
  }
  paintAboutPicture(byId("ProgramIcon"));

  // The about box's picture, 32 x 16 pixels, stretched to its frame.
  function paintAboutPicture(canvas) {
    const g = canvas.getContext("2d");
    g.fillStyle = "#c0c0c0";
    g.fillRect(0, 0, 32, 16);
    const brass = "#a07010";
    const teal = "#008080";
    const pixel = (x, y, colour) => {
      g.fillStyle = colour;
      g.fillRect(x, y, 1, 1);
    };
    // Lines as the desktop draws them, one pixel wide.
    const line = (x0, y0, x1, y1, colour) => {
      const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0));
      for (let i = 0; i <= steps; ++i) {
        pixel(Math.round(x0 + ((x1 - x0) * i) / steps), Math.round(y0 + ((y1 - y0) * i) / steps), colour);
      }
    };
    line(15, 2, 16, 2, brass);  // the knob
    line(4, 3, 27, 3, brass);  // the beam
    g.fillStyle = brass;
    g.fillRect(15, 3, 2, 10);  // the post
    g.fillRect(10, 13, 12, 2);  // the foot
    line(4, 4, 1, 9, brass);  // the pans' cords
    line(4, 4, 7, 9, brass);
    line(27, 4, 24, 9, brass);
    line(27, 4, 30, 9, brass);
    g.fillStyle = teal;
    g.fillRect(1, 9, 7, 2);
    g.fillRect(24, 9, 7, 2);
  }

  // ---- Access keys (Alt + the underlined letter) and the tab order's wrap
  const accessKeys = {
    a: "AddBtn", d: "DelNumBut", c: "ClearBtn", r: "Run1", s: "StopSpeedButton1",
  };
  document.addEventListener("keydown", (event) => {
    if (document.querySelector("dialog[open]")) return;
    if (event.altKey && !event.ctrlKey && !event.metaKey) {
      const key = event.key.toLowerCase();
      if (key === "f" || key === "h") {
        event.preventDefault();
        openMenu(key === "f" ? "File1" : "Help1");
      } else if (accessKeys[key]) {
        event.preventDefault();
        byId(accessKeys[key]).click();
      }
      return;
    }
    if (event.key === "Tab") {
      // Tab runs Clear, Variance, Run, Edit1, Add, Sum, Delete and round again.
      const order = ["ClearBtn", "VaryEdit", "Run1", "Edit1", "AddBtn", "SumStr", "DelNumBut"];
      const at = order.indexOf(document.activeElement ? document.activeElement.id : "");
      event.preventDefault();
      const next = at < 0 ? 0 : (at + (event.shiftKey ? order.length - 1 : 1)) % order.length;
      byId(order[next]).focus();
    }
  });

  // ---- The decimal separator of the browser's language
  function decimalSeparator() {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    const part = parts.find((p) => p.type === "decimal");
    return part ? part.value : ".";
  }
  window.addEventListener("languagechange", () => {
    if (module !== null) module.ccall("qv_set_decimal_separator", null, ["string"], [decimalSeparator()]);
  });

  // ---- Start-up: the fonts first (so nothing is fetched later), then the
  // module; the window opens in the reset state with the focus on Clear.
  // Every picture is fetched now too, so a box or a mark shown later needs
  // nothing from the server.
  const pictures = ["icon.svg", "run.svg", "stop.svg", "ok.svg", "information.svg", "question.svg", "error.svg"];
  const keptPictures = pictures.map((src) => {
    const picture = new Image();
    picture.src = src;
    return picture;
  });
  const faces = ["12px Arial", "italic 12px Arial", "bold 12px Arial", "12px 'Times New Roman'",
                 "italic 12px 'Times New Roman'", "12px 'MS Sans Serif'", "bold 12px 'MS Sans Serif'", "12px System"];
  // The controls take input once the module has loaded (they are disabled
  // in the page until then).
  function enableControls() {
    byId("ClientArea").querySelectorAll("button, input").forEach((control) => (control.disabled = false));
    byId("Form1").setAttribute("aria-busy", "false");
  }
  const moduleFile = new URL("quorvane.wasm", document.baseURI);
  // Why the module did not load, in the words of what went wrong.
  async function whyNotLoaded(error) {
    if (typeof WebAssembly !== "object") {
      return "This browser cannot run WebAssembly, which Quorvane's program needs: open the page in a current browser.";
    }
    if (location.protocol === "file:") {
      return "The page's program could not be loaded: opened from disk (file://), the browser refuses it. " +
             "Serve the page instead (bash scripts/web.sh --serve).";
    }
    if (typeof createQuorvane !== "function") {
      return "The page's program could not be loaded: quorvane.js is missing beside the page.";
    }
    try {
      const answer = await fetch(moduleFile, { method: "HEAD", cache: "no-store" });
      if (!answer.ok) {
        return `The page's program could not be loaded: quorvane.wasm is missing beside the page (the server answered ${answer.status}${answer.statusText ? " " + answer.statusText : ""}).`;
      }
    } catch (fetchError) {
      return "The page's program could not be loaded: the server could not be reached (" + fetchError.message + ").";
    }
    return "The page's program could not be loaded: " + (error && error.message ? error.message : String(error)) + ".";
  }
  function startModule() {
    if (typeof WebAssembly !== "object" || typeof createQuorvane !== "function") return Promise.reject(new Error("no module"));
    return createQuorvane({ qvWindow: page });
  }
  Promise.all([...faces.map((face) => document.fonts.load(face)), ...keptPictures.map((p) => p.decode())])
    .catch(() => {})
    .then(startModule)
    .then(async (instance) => {
      module = instance;
      module.ccall("qv_set_decimal_separator", null, ["string"], [decimalSeparator()]);
      page.applicationTitle = module.ccall("qv_application_title", "string", ["string"], [moduleFile.pathname]);
      page.matchEnd = module.ccall("qv_match_end", "string", [], []);
      paintAboutPicture(byId("ProgramIcon"));
      page.setGauge(page.gaugeMaximum, page.gaugeProgress);
      QuorvaneWindow.paintGauge(page.gauge, page.gaugeMaximum, page.gaugeProgress);
      enableControls();
      await handle(Handler.Clear);
      byId("ClearBtn").focus();
      document.body.dataset.ready = "true";
    })
    .catch(async (error) => {
      byId("LoadError").textContent = await whyNotLoaded(error);
      byId("LoadError").hidden = false;
      fitToScreen();
    });

  // ---- The window on any screen: scaled down to fit a screen narrower or
  // lower than it (a phone), up in whole steps where two or more windows
  // would fit; what is inside keeps its layout. The boxes take the same scale.
  function fitToScreen() {
    const form = byId("Form1");
    const frame = byId("FormFrame");
    const width = form.offsetWidth;
    const height = form.offsetHeight;
    if (width === 0 || height === 0) return;
    const margin = 8;
    let notices = 0;
    for (const notice of document.querySelectorAll("body > .notice")) {
      if (!notice.hidden) notices += notice.offsetHeight + 2 * margin;
    }
    const room = Math.min((document.documentElement.clientWidth - 2 * margin) / width,
                          (window.innerHeight - notices - 2 * margin) / height);
    const scale = room >= 1 ? Math.max(1, Math.floor(room)) : Math.max(room, 0.1);
    document.documentElement.style.setProperty("--scale", String(scale));
    frame.style.width = width * scale + "px";
    frame.style.height = height * scale + "px";
    page.scale = scale;
  }
  window.addEventListener("resize", fitToScreen);
  fitToScreen();

  // For the page's tests and users' scripts: the window operations object.
  window.quorvanePage = page;
  Object.defineProperty(window, "quorvaneBusy", { get: () => waiting > 0 });
  void Box;
})();
