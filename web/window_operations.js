// The window operations of the page: the one JavaScript implementation of the
// operations the core handlers perform on the window's controls (the
// module's imports in library.js call these). Nothing here decides anything
// about a reconciliation; it only shows what the handlers write and reads
// back what the user typed.
"use strict";

const QuorvaneWindow = (() => {
  const byId = (id) => document.getElementById(id);
  // The order of the module's EditField and Caption values.
  const editFields = ["Edit1", "SumStr", "VaryEdit"];
  const captions = ["Label4", "PossTot", "CombTot", "NumofNum", "CombLabel", "TotCombLabel"];
  // The box kinds of the module, and what each shows.
  const Box = { Information: 0, Confirmation: 1, Error: 2 };
  const Answer = { Yes: 0, No: 1, Neither: 2 };
  const teal = "#008080";

  // The whole-number percentage the gauge shows: 0 when the range is empty.
  function percentOf(maximum, progress) {
    return maximum <= 0 ? 0 : Math.trunc((progress * 100) / maximum);
  }

  // The gauge as the desktop draws it: a white field in a one-pixel black
  // border, a teal bar rising from the bottom, and the percentage centred
  // over both in inverse colours.
  function paintGauge(canvas, maximum, progress) {
    const g = canvas.getContext("2d");
    const w = canvas.width;
    const h = canvas.height;
    g.globalCompositeOperation = "source-over";
    g.fillStyle = "#fff";
    g.fillRect(0, 0, w, h);
    const inside = h - 2;
    if (maximum > 0) {
      const bar = Math.trunc((progress * inside) / maximum);
      g.fillStyle = teal;
      g.fillRect(1, 1 + inside - bar, w - 2, bar);
    }
    g.strokeStyle = "#000";
    g.lineWidth = 1;
    g.strokeRect(0.5, 0.5, w - 1, h - 1);
    g.globalCompositeOperation = "difference";
    g.fillStyle = "#fff";
    g.font = "11px Arial";
    g.textAlign = "center";
    g.textBaseline = "middle";
    g.fillText(percentOf(maximum, progress) + "%", w / 2, h / 2);
  }

  // A box closed gives the focus back to the control that had it.
  function giveFocusBack(control) {
    if (control && control.isConnected && !control.disabled && control !== document.body) control.focus();
  }

  class PageWindow {
    constructor() {
      this.numbers = byId("ListBox1");
      this.results = byId("ListBox2");
      this.gauge = byId("Gauge1");
      this.gaugeMaximum = 100;
      this.gaugeProgress = 0;
      this.gaugeRepaints = 0;
      // Set from the module's file when it has loaded, by the window's rule.
      this.applicationTitle = "";
      // The line that ends a match (the module's), for the announcement of each match.
      this.matchEnd = "-----";
      this.matchLines = [];
      this.scale = 1;
      this.openBoxes = 0;
      this.boxesShown = 0;  // for the page's tests: every box counts
      this.boxClosedWaiters = [];
      this.boxQueue = Promise.resolve();
      this.pendingEvents = [];  // events that came while a handler waited
      this.takenEvent = null;
      paintGauge(this.gauge, this.gaugeMaximum, this.gaugeProgress);
    }

    // ---- Edit fields and captions
    editText(field) { return byId(editFields[field]).value; }
    setEditText(field, text) { byId(editFields[field]).value = text; }
    focusEdit1() { byId("Edit1").focus(); }
    setCaption(label, text) { byId(captions[label]).textContent = text; }

    // ---- ListBox1, the numbers list
    numbersAppend(text) { this.numbers.appendChild(this.line(text)); }
    numbersRemove(index) {
      const row = this.numbers.children[index];
      if (row) row.remove();  // the entries below move up; none takes over the selection
    }
    numbersClear() { this.numbers.replaceChildren(); }
    numbersCount() { return this.numbers.children.length; }
    numbersText(index) {
      const row = this.numbers.children[index];
      return row ? row.textContent : "";
    }
    numbersSelected() { return PageWindow.selectedIndex(this.numbers); }
    numbersSelect(index) { PageWindow.select(this.numbers, index); }
    numbersMark(entries) {
      const marked = new Set(entries);
      Array.prototype.forEach.call(this.numbers.children, (row, i) => row.classList.toggle("marked", marked.has(i)));
    }
    static selectedIndex(list) {
      return Array.prototype.findIndex.call(list.children, (row) => row.classList.contains("selected"));
    }
    static select(list, index) {
      Array.prototype.forEach.call(list.children, (row, i) => {
        row.classList.toggle("selected", i === index);
        row.setAttribute("aria-selected", i === index ? "true" : "false");
      });
      const row = list.children[index];
      if (row) row.scrollIntoView({ block: "nearest" });
    }

    // ---- ListBox2, the result list: the newest line in view
    resultsAppend(text) {
      const row = this.line(text);
      this.results.appendChild(row);
      row.scrollIntoView({ block: "nearest" });
      // A screen reader hears each match once it is listed whole.
      if (text !== this.matchEnd) {
        this.matchLines.push(text);
      } else {
        byId("Announcer").textContent = "Success combination: " + this.matchLines.join(", ");
        this.matchLines = [];
      }
    }
    resultsClear() {
      this.results.replaceChildren();
      this.matchLines = [];
    }

    line(text) {
      const row = document.createElement("div");
      row.setAttribute("role", "option");
      row.setAttribute("aria-selected", "false");
      row.textContent = text;
      return row;
    }

    // ---- Gauge1: repainted only when the percentage changes
    setGaugeMax(maximum) { this.setGauge(Math.max(maximum, 0), this.gaugeProgress); }
    gaugeMax() { return this.gaugeMaximum; }
    setGaugeProgress(progress) { this.setGauge(this.gaugeMaximum, progress); }
    setGauge(maximum, progress) {
      const before = percentOf(this.gaugeMaximum, this.gaugeProgress);
      this.gaugeMaximum = maximum;
      this.gaugeProgress = Math.min(Math.max(progress, 0), maximum);
      const after = percentOf(this.gaugeMaximum, this.gaugeProgress);
      if (after === before) return;
      ++this.gaugeRepaints;
      this.gauge.setAttribute("aria-valuenow", String(after));
      this.gauge.setAttribute("aria-valuetext", after + "%");
      paintGauge(this.gauge, this.gaugeMaximum, this.gaugeProgress);
    }
    gaugePercent() { return percentOf(this.gaugeMaximum, this.gaugeProgress); }

    // ---- The boxes
    // Opens a box, one after another, and answers with the button chosen.
    boxAnswer(kind, text) { return this.queuedBox(() => this.showBox(kind, text)); }
    // Asks which of the pasted columns to add: the index of the line chosen,
    // -1 when none is.
    chooseColumn(lines, preselected) { return this.queuedBox(() => this.showColumnChoice(lines, preselected)); }
    // A box shown after those already open: while any is open, a run's
    // handling of pending events waits (processEvents).
    queuedBox(show) {
      ++this.openBoxes;
      const answer = this.boxQueue.then(show);
      this.boxQueue = answer.then(() => {
        --this.openBoxes;
        if (this.openBoxes === 0) this.boxClosedWaiters.splice(0).forEach((wake) => wake());
      });
      return answer;
    }
    showBox(kind, text) {
      ++this.boxesShown;
      const box = byId("MessageBox");
      const question = kind === Box.Confirmation;
      byId("MessageBoxCaption").textContent =
        kind === Box.Information ? "Information" : question ? "Confirm" : this.applicationTitle;
      Array.from(byId("MessageBoxIcon").children).forEach((icon, i) => (icon.hidden = i !== kind));
      byId("MessageBoxText").textContent = text;
      const ok = byId("MessageBoxOK");
      const yes = byId("MessageBoxYes");
      const no = byId("MessageBoxNo");
      ok.hidden = question;
      yes.hidden = !question;
      no.hidden = !question;
      return new Promise((resolve) => {
        const focusBefore = document.activeElement;
        const finish = (answer) => {
          box.removeEventListener("keydown", onKey);
          box.removeEventListener("cancel", onCancel);
          ok.onclick = yes.onclick = no.onclick = byId("MessageBoxClose").onclick = null;
          box.close();
          giveFocusBack(focusBefore);
          resolve(answer);
        };
        // Enter answers the default button (OK, or Yes), Escape OK or No;
        // the close box gives neither answer.
        const onKey = (event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            const focused = document.activeElement;
            if (question && focused === no) finish(Answer.No);
            else finish(question ? Answer.Yes : Answer.Yes);
          } else if (question && (event.key === "y" || event.key === "Y")) {
            event.preventDefault();
            finish(Answer.Yes);
          } else if (question && (event.key === "n" || event.key === "N")) {
            event.preventDefault();
            finish(Answer.No);
          }
        };
        const onCancel = (event) => {
          event.preventDefault();
          finish(question ? Answer.No : Answer.Yes);
        };
        box.addEventListener("keydown", onKey);
        box.addEventListener("cancel", onCancel);
        ok.onclick = () => finish(Answer.Yes);
        yes.onclick = () => finish(Answer.Yes);
        no.onclick = () => finish(Answer.No);
        byId("MessageBoxClose").onclick = () => finish(question ? Answer.Neither : Answer.Yes);
        box.showModal();
        (question ? yes : ok).focus();
      });
    }

    // The box "Paste": the list of the columns with the preselected line
    // chosen and the focus on it. Enter (or Alt+A, or a double click on a
    // line) adds the line chosen, the arrow keys move the choice; Escape,
    // Cancel and the close box add nothing.
    showColumnChoice(lines, preselected) {
      ++this.boxesShown;
      const box = byId("ColumnChoice");
      const list = byId("ColumnChoiceColumns");
      const add = byId("ColumnChoiceAdd");
      const cancel = byId("ColumnChoiceCancel");
      const shownLines = 8;
      list.replaceChildren(...lines.map((text) => this.line(text)));
      list.style.height = Math.min(lines.length, shownLines) * 15 + 2 + "px";
      const chosen = () => PageWindow.selectedIndex(list);
      const choose = (index) => PageWindow.select(list, Math.min(Math.max(index, 0), lines.length - 1));
      choose(preselected);
      return new Promise((resolve) => {
        const focusBefore = document.activeElement;
        const finish = (answer) => {
          box.removeEventListener("keydown", onKey);
          box.removeEventListener("cancel", onCancel);
          list.onmousedown = list.ondblclick = null;
          add.onclick = cancel.onclick = byId("ColumnChoiceClose").onclick = null;
          box.close();
          giveFocusBack(focusBefore);
          resolve(answer);
        };
        const rowAt = (event) => {
          const row = event.target.closest("#ColumnChoiceColumns > div");
          return row ? Array.prototype.indexOf.call(list.children, row) : -1;
        };
        const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: shownLines - 1, PageUp: 1 - shownLines };
        const onKey = (event) => {
          if (event.key === "Enter") {
            event.preventDefault();
            finish(document.activeElement === cancel ? -1 : chosen());
          } else if (event.altKey && (event.key === "a" || event.key === "A")) {
            event.preventDefault();
            finish(chosen());
          } else if (document.activeElement === list && event.key in steps) {
            event.preventDefault();
            choose(chosen() + steps[event.key]);
          } else if (document.activeElement === list && (event.key === "Home" || event.key === "End")) {
            event.preventDefault();
            choose(event.key === "Home" ? 0 : lines.length - 1);
          }
        };
        const onCancel = (event) => {
          event.preventDefault();
          finish(-1);
        };
        box.addEventListener("keydown", onKey);
        box.addEventListener("cancel", onCancel);
        list.onmousedown = (event) => {
          if (event.button === 0 && rowAt(event) >= 0) choose(rowAt(event));
        };
        list.ondblclick = (event) => {
          if (rowAt(event) >= 0) finish(rowAt(event));
        };
        add.onclick = () => finish(chosen());
        cancel.onclick = () => finish(-1);
        byId("ColumnChoiceClose").onclick = () => finish(-1);
        box.showModal();
        list.focus();
        const row = list.children[chosen()];
        if (row) row.scrollIntoView({ block: "nearest" });
      });
    }

    // ---- Pending events: the browser runs its event loop (input, painting);
    // the handler goes on once a box opened meanwhile (the about box) is
    // closed, and then takes the events that came (nextEvent) and runs them.
    async processEvents() {
      await PageWindow.nextTask();
      while (this.openBoxes > 0) await new Promise((wake) => this.boxClosedWaiters.push(wake));
    }
    queueEvent(handler, key, text) { this.pendingEvents.push({ handler, key, text }); }
    takeQueued() { return this.pendingEvents.shift() || null; }
    nextEvent() {
      this.takenEvent = this.takeQueued();
      return this.takenEvent ? this.takenEvent.handler : -1;
    }
    eventKey() { return this.takenEvent ? this.takenEvent.key : 0; }
    eventText() { return this.takenEvent ? this.takenEvent.text : ""; }
    // Resolves after the browser's pending tasks (a message to ourselves
    // queues behind them; a timer would wait at least 4 ms).
    static nextTask() {
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    }

    // ---- A plain paste into Edit1, at its cursor
    pasteIntoEdit1(text) {
      const edit = byId("Edit1");
      edit.focus();
      edit.setRangeText(text, edit.selectionStart, edit.selectionEnd, "end");
    }
    // A paste into a field (Sum, Variance), at its cursor.
    pasteIntoField(field, text) {
      const edit = byId(editFields[field]);
      edit.setRangeText(text, edit.selectionStart, edit.selectionEnd, "end");
    }
    // Set by the page's wiring (page.js): puts a text on the clipboard.
    putOnClipboard() {}
  }

  return { PageWindow, percentOf, paintGauge, giveFocusBack, Box, Answer };
})();
