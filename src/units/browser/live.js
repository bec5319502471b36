// The spectators' live page: polls /live.json and redraws the parts that changed. Every
// text from the document goes in through textContent: names, gyms and titles are never
// markup.
"use strict";

(function () {
    const params = new URLSearchParams(window.location.search);
    const interval = 3000;
    const maxRetryDelay = 30000;

    const stateLine = document.getElementById("state");
    const updatedLine = document.getElementById("updated");
    const sessionsBox = document.getElementById("sessions");
    const band = document.getElementById("band");

    let misses = 0;
    let lastTag = null;
    // What each part shows, by its key, so that only a part whose data changed is drawn again
    // (and a standings list the reader opened stays open).
    const drawn = new Map();

    const theme = params.get("theme")
        || (window.matchMedia && window.matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light");
    document.documentElement.classList.add(theme === "dark" ? "theme-dark" : "theme-light");

    function element(tag, className, text) {
        const node = document.createElement(tag);
        if (className)
            node.className = className;
        if (text !== undefined && text !== null)
            node.textContent = String(text);
        return node;
    }

    function text(value) {
        return value === undefined || value === null ? "" : String(value);
    }

    function list(value) {
        return Array.isArray(value) ? value : [];
    }

    function table(caption, columns, rows) {
        const node = element("table");
        if (caption)
            node.append(element("caption", "", caption));
        const head = element("tr");
        for (const [title, className] of columns)
            head.append(element("th", className, title));
        const columnsHead = element("thead");
        columnsHead.append(head);
        node.append(columnsHead);
        const body = element("tbody");
        for (const row of rows) {
            const line = element("tr");
            for (const [, className, field] of columns)
                line.append(element("td", className, text(row[field])));
            body.append(line);
        }
        node.append(body);
        return node;
    }

    const scoreColumns = [["#", "num", "num"], ["Name", "name", "name"], ["Gym", "gym", "gym"],
        ["Score", "score", "score"]];
    const placeColumns = [["Pl", "place", "place"], ["Name", "name", "name"], ["Gym", "gym", "gym"],
        ["Score", "score", "score"]];
    const teamColumns = [["Pl", "place", "place"], ["Team", "team", "team"], ["Score", "score", "score"]];

    function eventCard(event) {
        const card = element("section", "event");
        card.append(element("h3", "", text(event.name)));
        const now = event.now;
        if (now && typeof now === "object") {
            const line = element("div", "now");
            line.append(element("span", "num", text(now.num)), element("span", "name", text(now.name)),
                element("span", "score", text(now.score)), element("span", "gym muted", text(now.gym)));
            card.append(line);
        } else {
            card.append(element("p", "muted", "No score on the board."));
        }
        const shown = list(event.shown);
        if (shown.length)
            card.append(table("Shown before", scoreColumns, shown));
        return card;
    }

    function standings(title, columns, rows) {
        const box = element("details", "standings");
        box.append(element("summary", "", title));
        if (rows.length)
            box.append(table("", columns, rows));
        else
            box.append(element("p", "muted", "No scores yet."));
        return box;
    }

    // The parts of one session, each with a key and its data.
    function partsOf(session, index) {
        const parts = [{ key: index + "/title", data: text(session.title), draw: (title) => element("h2", "", title) }];
        list(session.events).forEach((event, e) => {
            parts.push({ key: index + "/event/" + e, data: { name: event.name, now: event.now, shown: event.shown },
                draw: eventCard });
        });
        if (session.standingsAvailable === false) {
            parts.push({ key: index + "/standings", data: "none",
                draw: () => element("p", "muted", "The standings cannot be shown just now.") });
            return parts;
        }
        list(session.events).forEach((event, e) => {
            parts.push({ key: index + "/standings/" + e, data: { name: event.name, rows: event.standings },
                draw: (data) => standings(text(data.name) + " standings", placeColumns, list(data.rows)) });
        });
        parts.push({ key: index + "/allAround", data: session.allAround,
            draw: (rows) => standings("All-around", placeColumns, list(rows)) });
        parts.push({ key: index + "/teams", data: session.teams,
            draw: (rows) => standings("Teams", teamColumns, list(rows)) });
        return parts;
    }

    function showSessions(sessions) {
        const parts = [];
        list(sessions).forEach((session, index) => parts.push(...partsOf(session, index)));
        if (!parts.length) {
            drawn.clear();
            sessionsBox.replaceChildren(element("p", "muted", "Nothing is being scored just now."));
            return;
        }
        const nodes = parts.map((part) => {
            const data = JSON.stringify(part.data);
            const earlier = drawn.get(part.key);
            if (earlier && earlier.data === data)
                return earlier.node;
            const node = part.draw(part.data);
            // A standings list the reader opened stays open when it is drawn again.
            if (earlier && earlier.node.open)
                node.open = true;
            node.dataset.key = part.key;
            return node;
        });
        drawn.clear();
        parts.forEach((part, i) => drawn.set(part.key, { data: JSON.stringify(part.data), node: nodes[i] }));
        // Nodes that stay are moved, not made again.
        nodes.forEach((node, i) => {
            if (sessionsBox.children[i] !== node)
                sessionsBox.insertBefore(node, sessionsBox.children[i] || null);
        });
        while (sessionsBox.children.length > nodes.length)
            sessionsBox.lastElementChild.remove();
    }

    function showDocument(doc) {
        const notices = { paused: "The scoreboard is paused.", stopped: "Scoring is stopped: no new scores come in." };
        stateLine.textContent = notices[doc.generator] || "";
        const updated = new Date(doc.updated);
        updatedLine.textContent = isNaN(updated) ? "" : "Updated " + updated.toLocaleTimeString();
        showSessions(doc.sessions);
    }

    function showConnection(ok) {
        misses = ok ? 0 : misses + 1;
        band.hidden = misses < 2;
    }

    function nextDelay() {
        return misses === 0 ? interval : Math.min(maxRetryDelay, interval * Math.pow(2, misses));
    }

    async function poll() {
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), 10000);
        try {
            // "no-cache": the browser asks again with its copy's tag and is told "not modified".
            const response = await fetch("/live.json", { cache: "no-cache", signal: controller.signal });
            if (response.status === 503) {
                showConnection(true);
                stateLine.textContent = "Waiting for the first results…";
            } else if (!response.ok) {
                throw new Error("HTTP " + response.status);
            } else {
                const tag = response.headers.get("ETag");
                if (tag === null || tag !== lastTag) {
                    const doc = await response.json();
                    if (!doc || doc.version !== 1)
                        throw new Error("unknown document");
                    showDocument(doc);
                    lastTag = tag;
                }
                showConnection(true);
            }
        } catch (error) {
            showConnection(false);
        } finally {
            clearTimeout(timer);
        }
        setTimeout(poll, nextDelay());
    }

    poll();
})();
