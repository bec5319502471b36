// The browser display unit and the operator's previews. Every text that comes from the
// records goes in through textContent: names, titles and messages are never markup.
"use strict";

(function () {
    const params = new URLSearchParams(window.location.search);
    const path = window.location.pathname;
    const unitId = params.get("unit") || "";
    const isOverlay = path === "/overlay";
    const isPreview = path === "/preview" || (isOverlay && params.get("preview") === "1");
    const interval = 1000 * (Number(params.get("interval")) || 3);
    const maxRetryDelay = 10000;
    const previewInterval = 1000;
    // qr=1: with nothing to show, the unit shows where phones find the spectators' page.
    const showsSpectatorCode = params.get("qr") === "1";

    const screen = document.getElementById("screen");
    const band = document.getElementById("band");

    // What the unit shows: the last live scores and the screen held over them.
    const state = { live: null, held: null, club: 0, clubShownAt: 0 };
    let misses = 0;
    let lastScreenXml = "";

    function element(tag, className, text) {
        const node = document.createElement(tag);
        if (className)
            node.className = className;
        if (text !== undefined && text !== null)
            node.textContent = String(text);
        return node;
    }

    // ----- XML-RPC -----

    function xmlEscape(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            .replace(/"/g, "&quot;").replace(/'/g, "&apos;");
    }

    function checkCall(id) {
        return "<?xml version=\"1.0\"?><methodCall><methodName>check</methodName><params><param><value>"
            + "<string>" + xmlEscape(id) + "</string></value></param></params></methodCall>";
    }

    function childElements(node) {
        return Array.prototype.filter.call(node.childNodes, (child) => child.nodeType === 1);
    }

    function decodeValue(valueNode) {
        const typed = childElements(valueNode)[0];
        if (!typed)
            return valueNode.textContent;
        switch (typed.localName) {
        case "int": case "i4": case "i8": return parseInt(typed.textContent, 10);
        case "double": return parseFloat(typed.textContent);
        case "boolean": return typed.textContent.trim() === "1";
        case "array": {
            const data = childElements(typed).find((n) => n.localName === "data");
            return data ? childElements(data).map(decodeValue) : [];
        }
        case "struct": {
            const record = {};
            for (const member of childElements(typed)) {
                const parts = childElements(member);
                const name = parts.find((n) => n.localName === "name");
                const value = parts.find((n) => n.localName === "value");
                if (name && value && !(name.textContent in record))
                    record[name.textContent] = decodeValue(value);
            }
            return record;
        }
        default: return typed.textContent;
        }
    }

    // The records of a methodResponse; throws on a fault or anything else.
    function decodeResponse(text) {
        const doc = new DOMParser().parseFromString(text, "text/xml");
        const root = doc.documentElement;
        if (!root || root.localName !== "methodResponse")
            throw new Error("not a reply");
        const value = root.querySelector("params > param > value");
        if (!value)
            throw new Error("fault");
        const records = decodeValue(value);
        if (!Array.isArray(records))
            throw new Error("not a list of records");
        return records;
    }

    // ----- what the unit shows -----

    function apply(record) {
        if (!record || typeof record !== "object")
            return;
        switch (record.command) {
        case 1004: case 1007: state.live = null; state.held = null; break;
        case 1018: state.live = record; break;
        case 1021:
            if (record.status !== 0)
                state.held = record;
            else if (state.held && state.held.command === 1021)
                state.held = null;
            break;
        case 1003: case 1019: case 1022: state.held = record; break;
        default: break; // 1001: keep what is shown
        }
    }

    function text(value) {
        return value === undefined || value === null ? "" : String(value);
    }

    function rowsOf(list, count) {
        const rows = Array.isArray(list) ? list.slice(0, count) : [];
        while (rows.length < count)
            rows.push({});
        return rows;
    }

    function liveScreen(record) {
        const clubs = Array.isArray(record.clubdata) ? record.clubdata : [];
        const now = Date.now();
        if (clubs.length > 1) {
            const cycle = 1000 * Math.max(1, Number(record.cyclerate) || 1);
            if (now - state.clubShownAt >= cycle) {
                state.club = state.clubShownAt === 0 ? 0 : (state.club + 1) % clubs.length;
                state.clubShownAt = now;
            }
        } else {
            state.club = 0;
        }
        const club = clubs[Math.min(state.club, clubs.length - 1)] || {};
        const nodes = [element("div", "title accent", text(club.title))];
        const rows = element("div", "rows live");
        for (const score of Array.isArray(club.scores) ? club.scores : []) {
            const held = score.flg === true;
            rows.append(element("div", "cell event", text(score.event)),
                element("div", "cell number", held ? text(score.num) : ""),
                element("div", "cell name", held ? text(score.name) : ""),
                element("div", "cell score accent", held ? Number(score.score).toFixed(3) : ""));
        }
        nodes.push(rows);
        return nodes;
    }

    function ncaaScreen(record) {
        const rows = element("div", "rows ncaa");
        for (const line of rowsOf(record.scores, 6))
            rows.append(element("div", "cell name", text(line.name)), element("div", "cell score accent", text(line.score)));
        const totals = element("div", "totals");
        totals.append(element("div", "cell", text(record.evscore)), element("div", "cell accent", text(record.tmscore)));
        return [element("div", "title accent", text(record.team)), element("div", "subtitle", text(record.evname)), rows,
            totals];
    }

    function countdownScreen(record) {
        const grid = element("div", "countdown-grid");
        const lines = Array.isArray(record.text) ? record.text.slice(0, 12) : [];
        for (let row = 0; row < 12; ++row)
            grid.append(element("div", "line", Array.from(text(lines[row])).slice(0, 32).join("")));
        return [grid, element("div", "countdown-time accent", text(record.time))];
    }

    function resultsScreen(record) {
        const rows = element("div", "rows results");
        for (const line of rowsOf(record.scores, 7))
            rows.append(element("div", "cell place", text(line.place)), element("div", "cell name", text(line.name)),
                element("div", "cell team muted", text(line.team)), element("div", "cell score accent", text(line.score)));
        return [element("div", "title accent", text(record.title)), element("div", "subtitle", text(record.evname)), rows];
    }

    function graphicScreen(record) {
        // The operator types a path as the display PC knows it; the browser asks for its
        // base name in the graphics folder.
        const name = text(record.file).split(/[\\/]/).pop();
        const box = element("div", "graphic");
        const image = element("img");
        image.alt = name;
        image.src = "/graphics/" + encodeURIComponent(name);
        box.append(image);
        return [box];
    }

    function idleScreen() {
        if (showsSpectatorCode) {
            const box = element("div", "graphic spectator-code");
            const image = element("img");
            image.alt = "QR code of the spectators' page";
            image.src = "/qr.svg";
            box.append(image);
            return [box];
        }
        return [element("div", "idle muted", isOverlay ? "" : unitId)];
    }

    function screenNodes() {
        const shown = state.held || state.live;
        if (!shown)
            return idleScreen();
        switch (shown.command) {
        case 1003: return graphicScreen(shown);
        case 1018: return liveScreen(shown);
        case 1019: return ncaaScreen(shown);
        case 1021: return countdownScreen(shown);
        case 1022: return resultsScreen(shown);
        default: return idleScreen();
        }
    }

    // The largest root size at which every text fits whole; below a floor that still reads
    // from a distance, overlong texts are cut with an ellipsis instead.
    function fit() {
        const floor = Math.max(6, Math.floor(window.innerHeight / 40));
        let low = floor;
        let high = Math.max(low + 1, Math.floor(window.innerHeight / 3));
        const texts = screen.querySelectorAll(".title, .subtitle, .cell, .line, .countdown-time, .idle");
        // A text's own width, also where an ellipsis cuts it (scrollWidth rounds that away).
        const range = document.createRange();
        const whole = (node) => {
            range.selectNodeContents(node);
            return range.getBoundingClientRect().width <= node.getBoundingClientRect().width;
        };
        const fits = () => screen.scrollHeight <= screen.clientHeight && Array.prototype.every.call(texts, whole);
        while (high - low > 1) {
            const middle = Math.floor((low + high) / 2);
            screen.style.fontSize = middle + "px";
            if (fits())
                low = middle;
            else
                high = middle;
        }
        screen.style.fontSize = low + "px";
    }

    function render() {
        screen.replaceChildren(...screenNodes());
        screen.dataset.command = String((state.held || state.live || { command: 0 }).command);
        fit();
    }

    // ----- polling -----

    function showConnection(ok) {
        misses = ok ? 0 : misses + 1;
        band.hidden = misses < 2;
    }

    async function fetchText(url, options) {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), Math.max(interval, 5000));
        try {
            const response = await fetch(url, Object.assign({ cache: "no-store", signal: controller.signal }, options));
            if (!response.ok)
                throw new Error("HTTP " + response.status);
            return await response.text();
        } finally {
            clearTimeout(timer);
        }
    }

    function nextDelay(normal) {
        if (misses === 0)
            return normal;
        return Math.min(maxRetryDelay, normal * Math.pow(2, misses));
    }

    async function pollAsUnit() {
        try {
            const reply = await fetchText("/kestrova", {
                method: "POST",
                headers: { "Content-Type": "text/xml" },
                body: checkCall(unitId),
            });
            decodeResponse(reply).forEach(apply);
            showConnection(true);
            render();
        } catch (error) {
            showConnection(false);
        }
        setTimeout(pollAsUnit, nextDelay(interval));
    }

    async function pollAsPreview() {
        try {
            const reply = await fetchText("/screen?unit=" + encodeURIComponent(unitId));
            if (reply !== lastScreenXml) {
                const records = decodeResponse(reply);
                lastScreenXml = reply;
                state.live = null;
                state.held = null;
                records.forEach(apply);
                render();
            }
            showConnection(true);
        } catch (error) {
            showConnection(false);
        }
        setTimeout(pollAsPreview, nextDelay(previewInterval));
    }

    // ----- the wall -----

    const tiles = new Map();

    // One tile per unit ID and address: a unit ID polling from two places shows twice.
    function wallTile(unit) {
        const key = unit.unit + "\n" + text(unit.address);
        let tile = tiles.get(key);
        if (!tile) {
            tile = element("div", "tile");
            const frame = element("iframe");
            frame.src = "/preview?unit=" + encodeURIComponent(unit.unit);
            frame.title = unit.unit;
            tile.append(frame, element("div", "caption"));
            tiles.set(key, tile);
        }
        tile.className = "tile " + text(unit.state);
        const shared = Array.isArray(unit.alsoPollingFrom) ? unit.alsoPollingFrom.map(text) : [];
        tile.lastChild.textContent = unit.unit + " · " + text(unit.address) + " · " + text(unit.state) + " · "
            + Math.round(Number(unit.secondsSinceLastPoll) || 0) + " s"
            + (shared.length ? " · unit ID also used by " + shared.join(", ") : "");
        return tile;
    }

    async function pollWall() {
        try {
            const status = JSON.parse(await fetchText("/status.json"));
            const units = Array.isArray(status.units) ? status.units : [];
            const grid = element("div", "tiles");
            grid.append(...units.map(wallTile));
            screen.replaceChildren(grid);
            screen.style.fontSize = "";
            showConnection(true);
        } catch (error) {
            showConnection(false);
        }
        setTimeout(pollWall, nextDelay(2000));
    }

    // Two club records take turns even while no new reply comes.
    function cycleClubs() {
        const shown = state.held || state.live;
        if (shown && shown.command === 1018 && Array.isArray(shown.clubdata) && shown.clubdata.length > 1)
            render();
    }

    document.body.className = isOverlay ? "overlay" : "theme-" + (params.get("theme") === "light" ? "light" : "dark");
    if (path === "/wall") {
        document.body.classList.add("wall");
        pollWall();
        return;
    }
    window.addEventListener("resize", fit);
    setInterval(cycleClubs, 1000);
    render();
    if (isPreview)
        pollAsPreview();
    else
        pollAsUnit();
})();
