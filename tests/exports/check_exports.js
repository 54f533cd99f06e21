// Reads every export in the manifest back with real parsers of its target:
// css-tree for CSS, Sass for SCSS, Tailwind 3's own build for the Tailwind
// module and Tailwind 4's for its theme, node itself for JSON, Ajv with the
// design tokens schema beside this script for the tokens, ase-utils for
// swatch exchange. Each must hold every colour with its opacity, under
// valid, unique identifiers, and Tailwind's own colours must stay.
'use strict';
const fs = require('fs');
const path = require('path');
const { createRequire } = require('module');

const [modules, manifestPath] = process.argv.slice(2);
const load = createRequire(path.join(path.resolve(modules), 'index.js'));
const csstree = load('css-tree');
const sass = load('sass');
const ase = load('ase-utils');
const tailwind3 = load('tailwindcss3');
const postcss = load('postcss');
const tailwind4 = load('tailwindcss');
const Ajv = load('ajv');
const tokensSchema = new Ajv({ allErrors: true }).compile(
  JSON.parse(fs.readFileSync(path.join(__dirname, 'design-tokens.schema.json'), 'utf8')));

const manifest = JSON.parse(fs.readFileSync(manifestPath, 'utf8'));
let failures = 0;
let checks = 0;
function check(condition, palette, format, message) {
  checks++;
  if (condition) return;
  failures++;
  console.error(`FAIL ${palette.source} ${format}: ${message}`);
}

// What a colour must come back as: sRGB bytes and the opacity.
function expected(color) {
  const hex = color.hex.toUpperCase();
  return {
    r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16),
    a: color.opacity,
  };
}
function hexText(color) {
  const e = expected(color);
  const alpha = Math.round(e.a * 255).toString(16).toUpperCase().padStart(2, '0');
  return color.hex.toUpperCase() + (e.a < 1 ? alpha : '');
}
function unique(list) { return new Set(list).size === list.length; }

// Display P3 to sRGB bytes, through linear light and XYZ (D65).
function p3ToSRGB(r, g, b) {
  const lin = (c) => (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
  const gam = (c) => (c <= 0.0031308 ? 12.92 * c : 1.055 * Math.pow(c, 1 / 2.4) - 0.055);
  const [R, G, B] = [lin(r), lin(g), lin(b)];
  const X = 0.4865709486482162 * R + 0.26566769316909306 * G + 0.1982172852343625 * B;
  const Y = 0.2289745640697488 * R + 0.6917385218365064 * G + 0.079286914093745 * B;
  const Z = 0.0 * R + 0.04511338185890264 * G + 1.043944368900976 * B;
  const sr = 3.2409699419045226 * X - 1.537383177570094 * Y - 0.4986107602930034 * Z;
  const sg = -0.9692436362808796 * X + 1.8759675015077202 * Y + 0.04155505740717559 * Z;
  const sb = 0.05563007969699366 * X - 0.20397695888897652 * Y + 1.0569715142428786 * Z;
  return [sr, sg, sb].map((c) => Math.round(Math.min(1, Math.max(0, gam(c))) * 255));
}
function near(a, b, tolerance) { return Math.abs(a - b) <= tolerance; }

function checkCSS(palette, file) {
  const text = fs.readFileSync(file, 'utf8');
  const errors = [];
  const ast = csstree.parse(text, { onParseError: (e) => errors.push(e.formattedMessage || e.message) });
  check(errors.length === 0, palette, 'css', `parse errors: ${errors.join('; ')}`);
  const root = [];
  const p3 = [];
  csstree.walk(ast, {
    visit: 'Declaration',
    enter(node) {
      const inSupports = this.atrule && this.atrule.name === 'supports';
      const selector = this.rule ? csstree.generate(this.rule.prelude) : '';
      check(selector === ':root', palette, 'css', `declaration outside :root: ${selector}`);
      (inSupports ? p3 : root).push({ name: node.property, value: csstree.generate(node.value).trim() });
    },
  });
  const names = root.map((d) => d.name);
  check(root.length === palette.colors.length, palette, 'css', `${root.length} properties for ${palette.colors.length} colours`);
  check(unique(names), palette, 'css', 'property names repeat');
  for (const name of names) check(/^--[a-z0-9]+(-[a-z0-9]+)*$/.test(name), palette, 'css', `name ${name}`);
  palette.colors.forEach((color, i) => {
    const d = root[i];
    if (!d) return;
    check(d.value === hexText(color), palette, 'css', `${d.name} is ${d.value}, not ${hexText(color)}`);
    const match = csstree.lexer.matchProperty('color', csstree.parse(d.value, { context: 'value' }));
    check(match.error === null, palette, 'css', `${d.value} is no colour`);
  });
  const p3Names = palette.colors.map((c, i) => (c.colorSpace === 'displayP3' ? names[i] : null)).filter((n) => n);
  check(JSON.stringify(p3.map((d) => d.name)) === JSON.stringify(p3Names), palette, 'css', 'Display P3 declarations differ from the P3 colours');
  for (const d of p3) {
    const color = palette.colors[names.indexOf(d.name)];
    const match = csstree.lexer.matchProperty('color', csstree.parse(d.value, { context: 'value' }));
    check(match.error === null, palette, 'css', `${d.value} is no colour`);
    const m = /^color\(display-p3 ([\d.]+) ([\d.]+) ([\d.]+) \/ ([\d.]+)\)$/.exec(d.value);
    check(m !== null, palette, 'css', `P3 value ${d.value}`);
    if (!m || !color) continue;
    const [r, g, b] = p3ToSRGB(+m[1], +m[2], +m[3]);
    const e = expected(color);
    check(near(r, e.r, 1) && near(g, e.g, 1) && near(b, e.b, 1), palette, 'css', `${d.value} is not ${color.hex}`);
    check(near(+m[4], e.a, 0.00005), palette, 'css', `${d.value} opacity is not ${e.a}`);
  }
}

function checkSCSS(palette, file) {
  // Every variable of the module and every member of its map, as channels.
  const probe = `@use 'sass:meta';\n@use 'sass:color';\n@use '${path.basename(file)}' as p;\n` +
    `@function channels($c) { @return color.channel($c, 'red', $space: rgb) color.channel($c, 'green', $space: rgb) ` +
    `color.channel($c, 'blue', $space: rgb) color.alpha($c); }\n` +
    `variables { @each $name, $value in meta.module-variables('p') { @if $name != 'palette' { --#{$name}: #{channels($value)}; } } }\n` +
    `map { @each $key, $value in p.$palette { --#{$key}: #{channels($value)}; } }\n`;
  let css;
  try {
    css = sass.compileString(probe, { loadPaths: [path.dirname(file)], style: 'expanded', silenceDeprecations: [] }).css;
  } catch (error) {
    check(false, palette, 'scss', `Sass fails: ${error.message}`);
    return;
  }
  for (const block of ['variables', 'map']) {
    const body = new RegExp(`${block} \\{([^}]*)\\}`).exec(css);
    const entries = body ? [...body[1].matchAll(/--([^:]+): ([^;]+);/g)].map((m) => ({ name: m[1], values: m[2].split(' ').map(Number) })) : [];
    check(entries.length === palette.colors.length, palette, 'scss', `${block}: ${entries.length} entries for ${palette.colors.length} colours`);
    for (const entry of entries)
      check(/^[a-z][a-z0-9]*(-[a-z0-9]+)*$/.test(entry.name), palette, 'scss', `${block}: name ${entry.name}`);
    // Sass lists module variables in no documented order: compare as sets of colours.
    const got = entries.map((e) => e.values.map((v, i) => (i < 3 ? Math.round(v) : Math.round(v * 255))).join(',')).sort();
    const want = palette.colors.map((c) => { const e = expected(c); return [e.r, e.g, e.b, Math.round(e.a * 255)].join(','); }).sort();
    check(JSON.stringify(got) === JSON.stringify(want), palette, 'scss', `${block}: colours differ`);
  }
}

async function checkTailwind(palette, file) {
  let config;
  try {
    config = require(path.resolve(file));
  } catch (error) {
    check(false, palette, 'tailwind', `node fails: ${error.message}`);
    return;
  }
  const extended = config && config.theme && config.theme.extend && config.theme.extend.colors;
  check(extended && JSON.stringify(Object.keys(extended)) === JSON.stringify([palette.tailwindKey]), palette, 'tailwind',
    `theme.extend.colors holds ${extended && Object.keys(extended)}, not only ${palette.tailwindKey}`);
  const colors = extended && extended[palette.tailwindKey];
  check(colors && Object.getPrototypeOf(colors) === Object.prototype, palette, 'tailwind', 'no colours object under the palette');
  if (!colors) return;
  const keys = Object.keys(colors);
  check(keys.length === palette.colors.length, palette, 'tailwind', `${keys.length} keys for ${palette.colors.length} colours`);
  for (const key of keys) check(/^[a-z0-9]+(-[a-z0-9]+)*$/.test(key), palette, 'tailwind', `key ${key}`);
  // Integer-like keys come first in a JavaScript object: compare as sets.
  const got = keys.map((k) => colors[k]).sort();
  const want = palette.colors.map(hexText).sort();
  check(JSON.stringify(got) === JSON.stringify(want), palette, 'tailwind', 'colours differ');
  // Tailwind 3 itself, on a page that uses every colour and Tailwind's black.
  const classes = ['bg-black', 'bg-white', ...keys.map((k) => `bg-${palette.tailwindKey}-${k}`)];
  let css;
  try {
    css = (await postcss([tailwind3({ ...config, content: [{ raw: classes.join(' ') }], corePlugins: { preflight: false } })])
      .process('@tailwind utilities;', { from: undefined })).css;
  } catch (error) {
    check(false, palette, 'tailwind', `Tailwind 3 fails: ${error.message}`);
    return;
  }
  check(/\.bg-black \{[^}]*rgb\(0 0 0/.test(css), palette, 'tailwind', 'bg-black lost its default');
  check(/\.bg-white \{[^}]*rgb\(255 255 255/.test(css), palette, 'tailwind', 'bg-white lost its default');
  for (const k of keys)
    check(css.includes(`.bg-${palette.tailwindKey}-${k} {`), palette, 'tailwind', `Tailwind 3 made no bg-${palette.tailwindKey}-${k}`);
}

// Tailwind 4's stylesheets, as its own `@import "tailwindcss"` finds them.
const tailwind4Folder = path.dirname(load.resolve('tailwindcss/package.json'));
async function loadStylesheet(id, base) {
  const file = id === 'tailwindcss' ? path.join(tailwind4Folder, 'index.css')
    : id.startsWith('tailwindcss/') ? path.join(tailwind4Folder, id.slice('tailwindcss/'.length))
      : path.resolve(base, id);
  return { path: file, base: path.dirname(file), content: fs.readFileSync(file, 'utf8') };
}

async function checkTailwind4(palette, file) {
  const theme = fs.readFileSync(file, 'utf8');
  const names = [...theme.matchAll(/^ {2}--color-([a-z0-9-]+): ([^;]+);/gm)].map((m) => ({ name: m[1], value: m[2] }));
  check(names.length === palette.colors.length, palette, 'tailwind4', `${names.length} variables for ${palette.colors.length} colours`);
  check(unique(names.map((n) => n.name)), palette, 'tailwind4', 'variables repeat');
  let css;
  const classes = ['bg-black', 'bg-white', ...names.map((n) => `bg-${n.name}`)];
  try {
    const compiler = await tailwind4.compile(`@import "tailwindcss";\n${theme}`, { base: path.dirname(file), loadStylesheet });
    css = compiler.build(classes);
  } catch (error) {
    check(false, palette, 'tailwind4', `Tailwind 4 fails: ${error.message}`);
    return;
  }
  check(/--color-black: #000;/.test(css) && css.includes('.bg-black {'), palette, 'tailwind4', 'bg-black lost its default');
  palette.colors.forEach((color, i) => {
    const n = names[i];
    if (!n) return;
    check(n.name.startsWith(`${palette.tailwindKey}-`), palette, 'tailwind4', `${n.name} is not under ${palette.tailwindKey}`);
    check(css.includes(`.bg-${n.name} {\n    background-color: var(--color-${n.name});`), palette, 'tailwind4',
      `Tailwind 4 made no bg-${n.name}`);
    check(css.includes(`--color-${n.name}: ${n.value};`), palette, 'tailwind4', `--color-${n.name} not in the theme`);
    if (color.colorSpace !== 'displayP3')
      check(n.value === hexText(color), palette, 'tailwind4', `${n.name} is ${n.value}, not ${hexText(color)}`);
  });
}

function checkDesignTokens(palette, file) {
  let tokens;
  try {
    tokens = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (error) {
    check(false, palette, 'designTokens', `JSON.parse fails: ${error.message}`);
    return;
  }
  check(tokensSchema(tokens), palette, 'designTokens', `schema: ${JSON.stringify(tokensSchema.errors)}`);
  const groups = Object.keys(tokens);
  check(groups.length === 1, palette, 'designTokens', `${groups.length} groups`);
  const group = tokens[groups[0]] || {};
  check(group.$description === palette.name.replace(/[\uD800-\uDFFF]/g, '\uFFFD'), palette, 'designTokens', 'group describes the palette');
  // In the file's order: JavaScript lists integer-like keys ("100") first.
  const order = [...fs.readFileSync(file, 'utf8').matchAll(/^ {4}("(?:[^"\\]|\\.)*"): \{$/gm)].map((m) => JSON.parse(m[1]));
  check(unique(order) && order.length === Object.keys(group).length - 1, palette, 'designTokens', 'token names repeat');
  const entries = order.map((k) => group[k]);
  check(entries.length === palette.colors.length, palette, 'designTokens', `${entries.length} tokens for ${palette.colors.length} colours`);
  palette.colors.forEach((color, i) => {
    const token = entries[i];
    if (!token) return;
    check(token.$value.hex === color.hex.toUpperCase(), palette, 'designTokens', `token ${i} hex ${token.$value.hex}`);
    check(near(token.$value.alpha, expected(color).a, 0.00005), palette, 'designTokens', `token ${i} alpha`);
    check(token.$description === color.displayName, palette, 'designTokens', `token ${i} description`);
    if (color.colorSpace !== 'displayP3') {
      const e = expected(color);
      check(token.$value.components.map((c) => Math.round(c * 255)).join() === [e.r, e.g, e.b].join(), palette, 'designTokens',
        `token ${i} components`);
    }
  });
}

function checkJSON(palette, file) {
  let list;
  try {
    list = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (error) {
    check(false, palette, 'json', `JSON.parse fails: ${error.message}`);
    return;
  }
  const want = palette.colors.map((c) => ({ name: c.name, hex: c.hex.toUpperCase(), opacity: c.opacity, colorSpace: c.colorSpace }));
  check(JSON.stringify(list) === JSON.stringify(want), palette, 'json', 'array differs from the palette');
}

function checkASE(palette, file) {
  let decoded;
  try {
    decoded = ase.decode(fs.readFileSync(file));
  } catch (error) {
    check(false, palette, 'ase', `ase-utils fails: ${error.message}`);
    return;
  }
  check(decoded.version === '1.0', palette, 'ase', `version ${decoded.version}`);
  check(decoded.groups.length === 1 && decoded.groups[0].name === palette.name.replace(/\0/g, ''), palette, 'ase', 'one group named after the palette');
  check(decoded.groups.length === 1 && decoded.groups[0].colors.length === palette.colors.length, palette, 'ase', 'the group holds every colour');
  check(decoded.colors.length === palette.colors.length, palette, 'ase', `${decoded.colors.length} entries for ${palette.colors.length} colours`);
  palette.colors.forEach((color, i) => {
    const entry = decoded.colors[i];
    if (!entry) return;
    const e = expected(color);
    check(entry.model === 'RGB' && entry.type === 'global', palette, 'ase', `entry ${i} is ${entry.model} ${entry.type}`);
    check(entry.color.map((v) => Math.round(v * 255)).join() === [e.r, e.g, e.b].join(), palette, 'ase', `entry ${i} colour`);
    check(entry.name === (color.name || '').replace(/\0/g, ''), palette, 'ase', `entry ${i} name ${JSON.stringify(entry.name)}`);
  });
}

(async () => {
  for (const palette of manifest) {
    checkCSS(palette, palette.files.css);
    checkSCSS(palette, palette.files.scss);
    await checkTailwind(palette, palette.files.tailwind);
    await checkTailwind4(palette, palette.files.tailwind4);
    checkDesignTokens(palette, palette.files.designTokens);
    checkJSON(palette, palette.files.json);
    checkASE(palette, palette.files.ase);
  }
  console.log(`check_exports.js: ${manifest.length} palettes, ${checks} checks, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})();
