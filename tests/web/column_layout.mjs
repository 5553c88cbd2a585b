// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's one-column layout must be on a narrow screen, checked
// inside the page as it is shown, in any engine: run columnLayout there
// (its source, with no closure), compare its answer with readingOrder.

// The window's shown controls in the order a pupil reads them (rows top
// to bottom, left to right within a row), each as a token: a field, a
// button's caption, a label's text with its numbers as N; and whatever
// breaks the layout's promises. A screen lower than the column (a phone
// held sideways) scrolls to the rest of it.
export function columnLayout({ scrolls = false } = {}) {
  const problems = [];
  const view = { width: document.documentElement.clientWidth, height: innerHeight };
  const shown = [...document.querySelectorAll('.client > *')].filter((element) => !element.hidden && element.getClientRects().length);
  const token = (element) => element.tagName === 'INPUT' ? 'field' : element.tagName === 'BUTTON' ? element.textContent
    : element.textContent.replace(/\d[\d,]*/g, 'N').split(' = ')[0].slice(0, 12);
  const boxes = shown.map((element) => ({ element, name: token(element), r: element.getBoundingClientRect() }));
  const where = (r) => `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}×${Math.round(r.height)}`;
  for (const { element, name, r } of boxes) {
    const top = scrolls ? r.top + scrollY : r.top, bottom = scrolls ? r.bottom + scrollY : r.bottom;
    if (r.left < 0 || top < 0 || r.right > view.width + 0.5 || (!scrolls && bottom > view.height + 0.5))
      problems.push(`${name} is not wholly on the ${view.width}×${view.height} screen: ${where(r)}`);
    const control = element.tagName === 'INPUT' || element.tagName === 'BUTTON';
    if (control && r.height < 44)
      problems.push(`${name} is ${r.height} px high`);
    if (element.tagName === 'BUTTON' && r.width < 44)
      problems.push(`${name} is ${r.width} px wide`);
    const size = parseFloat(getComputedStyle(element).fontSize);
    const designed = parseFloat(element.style.getPropertyValue('--size'));
    if (size < 12 || size < designed)
      problems.push(`${name} is drawn at ${size} px, designed at ${designed} px`);
  }
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      const a = boxes[i].r, b = boxes[j].r;
      if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
        problems.push(`${boxes[i].name} (${where(a)}) overlaps ${boxes[j].name} (${where(b)})`);
    }
  }
  const page = document.documentElement;
  if (page.scrollWidth > page.clientWidth)
    problems.push(`the page scrolls sideways: ${page.scrollWidth} px wide`);
  if (!scrolls && page.scrollHeight > page.clientHeight)
    problems.push(`the page scrolls: ${page.scrollHeight} px high`);

  // Rows: boxes that share some height, from the top.
  const rows = [];
  for (const box of [...boxes].sort((a, b) => a.r.top - b.r.top)) {
    const row = rows.find((row) => row.some((other) => box.r.top < other.r.bottom && other.r.top < box.r.bottom));
    if (row)
      row.push(box);
    else
      rows.push([box]);
  }
  const order = rows.flatMap((row) => row.sort((a, b) => a.r.left - b.r.left).map((box) => box.name));
  return { problems, order };
}

// Where each shown control of the window stands on the page, by its place
// in the window's order: what a check must leave where it was. A label's
// size is its text's.
export function controlPlaces() {
  const places = {};
  for (const [index, element] of [...document.querySelectorAll('.client > *')].entries()) {
    if (element.hidden || !element.getClientRects().length)
      continue;
    const r = element.getBoundingClientRect();
    const sized = element.tagName !== 'SPAN' ? [r.width, r.height] : [];
    places[index] = [r.left + scrollX, r.top + scrollY, ...sized].map(Math.round).join(' ');
  }
  return places;
}

// The order a pupil reads the window in, given what stands between the
// hint and the credit: the button shown, the grade, the score.
export function readingOrder(...between) {
  return ['Тальвекс', 'N)', 'field', 'бит', 'field', 'байт', 'field', 'килобайт', 'field', 'мегабайт', 'Используй ка',
          ...between, 'Тренажёр по '];
}
