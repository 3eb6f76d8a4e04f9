#!/usr/bin/env node
// Writes the European VAT table (resources/tax/eu_vat_rates.json) from two npm packages:
//   sales-tax: the standard rate of each country, kept current, with its dates of change;
//   vatrates:  the reduced, super-reduced and parking rates (older data).
// The countries are the European Union members as sales-tax lists them. A standard rate
// always comes from sales-tax, the newer of the two; where vatrates says otherwise, the
// entry keeps vatrates' figure under "other_source_rate". Every rate names its source.
//
// Usage: node make_eu_vat_rates.js <node_modules folder> <output file>
// (update.sh beside this script installs both packages into a temporary folder first.)
'use strict';

const fs = require('fs');
const path = require('path');

if (process.argv.length !== 4) {
    console.error('usage: make_eu_vat_rates.js <node_modules folder> <output file>');
    process.exit(2);
}
const modules = process.argv[2];
const output = process.argv[3];

function readJson(...parts) {
    return JSON.parse(fs.readFileSync(path.join(modules, ...parts), 'utf8'));
}

const salesTaxVersion = readJson('sales-tax', 'package.json').version;
const vatratesVersion = readJson('vatrates', 'package.json').version;
const salesTaxRates = readJson('sales-tax', 'res', 'sales_tax_rates.json');
const euCountries = readJson('sales-tax', 'res', 'region_countries.json').EU;
const vatratesList = readJson('vatrates', 'src', 'json', 'vatrates.json').rates;

const SALES_TAX = 'sales-tax ' + salesTaxVersion;
const VATRATES = 'vatrates ' + vatratesVersion;
const now = new Date();

// Fractions of the sources to percents without binary noise (0.055 -> 5.5).
function percent(fraction) {
    return Math.round(fraction * 1e6) / 1e4;
}

// The standard rate in force now and the date it took effect (null when the source has none),
// by the "before" rule of sales-tax: an entry under a date applies until that date.
function currentStandard(country) {
    const entry = salesTaxRates[country];
    if (!entry || entry.type !== 'vat' || typeof entry.rate !== 'number')
        return null;
    const dates = Object.keys(entry.before || {}).sort((a, b) => new Date(a) - new Date(b));
    const future = dates.filter(d => new Date(d) > now);
    const past = dates.filter(d => new Date(d) <= now);
    const rate = future.length ? entry.before[future[0]].rate : entry.rate;
    return { rate: percent(rate), since: past.length ? past[past.length - 1] : null };
}

// The period of vatrates in force now.
function currentPeriod(country) {
    const item = vatratesList.find(c => c.countryCode === country);
    if (!item)
        return null;
    const periods = item.periods
        .filter(p => p.effectiveFrom === '0000-01-01' || new Date(p.effectiveFrom) <= now)
        .sort((a, b) => (a.effectiveFrom < b.effectiveFrom ? 1 : -1));
    return periods.length ? periods[0] : null;
}

const categories = [
    { id: 0, key: 'standard' },
    { id: 1, key: 'reduced_1', note: 'lowest reduced rate' },
    { id: 2, key: 'reduced_2', note: 'second reduced rate' },
    { id: 3, key: 'super_reduced' },
    { id: 4, key: 'parking' },
];

const countries = {};
for (const country of euCountries) {
    const rates = [];
    const standard = currentStandard(country);
    const period = currentPeriod(country);
    const periodSince = period && period.effectiveFrom !== '0000-01-01' ? period.effectiveFrom : null;
    if (standard) {
        const rate = { category: 0, rate: standard.rate, source: SALES_TAX, since: standard.since };
        if (period && typeof period.rates.standard === 'number' && period.rates.standard !== standard.rate)
            rate.other_source_rate = { rate: period.rates.standard, source: VATRATES };
        rates.push(rate);
    } else if (period && typeof period.rates.standard === 'number') {
        rates.push({ category: 0, rate: period.rates.standard, source: VATRATES, since: periodSince });
    }
    if (period) {
        const reduced = (period.rates.reduced || []).slice().sort((a, b) => a - b);
        reduced.slice(0, 2).forEach((value, index) =>
            rates.push({ category: 1 + index, rate: value, source: VATRATES, since: periodSince }));
        if (typeof period.rates.superReduced === 'number')
            rates.push({ category: 3, rate: period.rates.superReduced, source: VATRATES, since: periodSince });
        if (typeof period.rates.parking === 'number')
            rates.push({ category: 4, rate: period.rates.parking, source: VATRATES, since: periodSince });
    }
    if (!rates.length) {
        console.error('no rate for ' + country);
        process.exit(1);
    }
    countries[country] = rates;
}

const table = {
    written: now.toISOString().slice(0, 10),
    written_by: 'tools/eu_vat_rates/make_eu_vat_rates.js',
    sources: [
        { name: 'sales-tax', version: salesTaxVersion, registry: 'npm',
          gives: 'the member countries and the standard rates with their dates of change' },
        { name: 'vatrates', version: vatratesVersion, registry: 'npm',
          gives: 'the reduced, super-reduced and parking rates' },
    ],
    rule: 'rates in percent; "since" is the date the rate took effect where the source gives it; '
        + 'where the sources disagree on a standard rate, sales-tax (the newer) is kept and the other '
        + 'figure is noted under "other_source_rate"',
    categories: categories,
    countries: countries,
};
fs.writeFileSync(output, JSON.stringify(table, null, 2) + '\n');
console.log('wrote ' + output + ' (' + Object.keys(countries).length + ' countries)');
