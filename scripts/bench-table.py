#!/usr/bin/env python3
"""Prints every benchmark goal the project has set as a Markdown table, read from the JSON of one
run of plantora_bench:

    BENCHMARK_OUT=bench.json BENCHMARK_OUT_FORMAT=json make bench
    python3 scripts/bench-table.py bench.json

(or plantora_bench --benchmark_format=json > bench.json; "-" reads standard input). Each row holds
a measure and its baseline from that same run: their ratio, a growth exponent over the sizes run,
or an absolute figure, against the goal its issue set. Times are CPU time unless the row says
otherwise: the machine is often shared, and what other processes take does not count against the
program. The other clock is given beside it. Benchmarks that time windows in a process of their own
report their medians and ratios as counters, which are used as they are. Where a benchmark ran in
repetitions, its median is used. A goal whose benchmarks are not in the run is listed as not run.
"""

import json
import math
import re
import sys

# A cost counts as linear when each step between two sizes grows by at most this power of the
# size: room for cache effects, not for a quadratic term (exponent 2).
LINEAR_EXPONENT = 1.2


class Row:
    """One goal: what is measured against what, and the limits its issue set (none: a figure for
    the closing note). Operands are benchmark names without the tags Google Benchmark appends
    ("/repeats:5", "/manual_time" ...), optionally with ":counter" to take a counter of that
    benchmark (a name ending in "_ms" counts milliseconds, one ending in "Us" microseconds)."""

    def __init__(self, issue, what, measured, baseline=None, max_ratio=None, max_seconds=None, clock="cpu",
                 ratio_counter=None, other_ratio_counter=None, note=None, contains_baseline=False):
        self.issue = issue
        self.what = what
        self.measured = measured
        self.baseline = baseline
        self.max_ratio = max_ratio
        self.max_seconds = max_seconds
        self.clock = clock
        self.ratio_counter = ratio_counter
        self.other_ratio_counter = other_ratio_counter
        self.note = note
        # The measure does the baseline's work and more, so a ratio below 1 tells of a baseline
        # that was slowed by something else (a cold round), not of a fast measure.
        self.contains_baseline = contains_baseline


class Growth:
    """One goal on how a cost grows: the measure run at several sizes, the exponent of each step
    (time ratio over size ratio on a log scale). With work="baseline" a step may also be judged by
    what the time of a baseline of bare work on the same input grows by, whichever is lower: for a
    reader whose input is not a count of things, and where the memory and caches of a larger input
    cost the bare work alike. A cost that grows faster than the work exceeds both."""

    def __init__(self, issue, what, measured, sizes, baseline=None, linear=False, work="size", note=None):
        self.issue = issue
        self.what = what
        self.measured = measured
        self.sizes = sizes
        self.baseline = baseline
        self.linear = linear
        self.work = work
        self.note = note
        self.clock = "cpu"


START = "BM_StartUntilMainWindowShown"
RIBBON = "BM_StartWithRibbonAgainstWithout"
TABS = "BM_SwitchTo50PageTabsAgainstBarePageViews"
TREE = "BM_FillInstallationTreeOf5000ObjectsAgainstRecordingFill"
SYMBOLS = "BM_SymbolModeInstallationAgainstDrawingItsSymbols"
OPEN = "BM_OpenProjectFileAgainstReadingItsRecords"
BOM_REAL = "BM_ExportBomOfRealProjectAgainstFprintf"

UNASKED = "no benchmark was asked; its closing note gave the figure"

GOALS = [
    Row("2", "Format(\"%.2fmm\"), against snprintf into a string", "BM_FormatLengthMm", "BM_SnprintfLengthMm",
        note=UNASKED),
    Row("2", "a point's text in mm", "BM_FormatPointMm", note=UNASKED),
    Row("2", "IsPointInPolygon on 1,000 vertices", "BM_IsPointInPolygon/1000", note=UNASKED),
    Row("4", "10,000 mixed primitives drawn into a 1920×1080 image", "BM_Draw10000PrimitivesFullHd"),
    Row("4", "the same scene zoomed in, nearly all of it clipped", "BM_Draw10000PrimitivesZoomedIn"),
    Row("5, 31", "load 1,000 symbol files, against pugixml's bare parse", "BM_LoadXmlSymbolFiles",
        "BM_PugixmlParseSymbolFiles", max_ratio=2.0, contains_baseline=True),
    Row("5", "save 1,000 symbol files (two fsyncs each)", "BM_SaveXmlSymbolFiles"),
    Row("6", "DrawPage of a 5,000-symbol installation page, against drawing its objects directly",
        "BM_DrawPageInstallation5000", "BM_PageObjectsDrawnDirectly"),
    Row("6", "the same page zoomed in", "BM_DrawPageInstallation5000Zoomed"),
    Row("6", "a pick on it (FindComponentAt), against the ink boxes of all objects",
        "BM_FindComponentAtInstallation5000", "BM_InkRectsOfAllObjects"),
    Row("6", "SnapToObjects on it", "BM_SnapToObjectsInstallation5000"),
    Row("13", "a 10,000-px text against a 2,000-px one, both covering the image: cost follows the area",
        "BM_TextGlyphSize/10000", "BM_TextGlyphSize/2000", note="the issue set no goal"),
    Growth("14", "AddComponent (baseline: walk of both trees)", "BM_PanelAddComponent/{n}", [300, 3000],
           baseline="BM_PanelTreeWalk/{n}"),
    Growth("14", "DeleteComponentNode (baseline: walk of both trees)", "BM_PanelDeleteComponentNode/{n}",
           [300, 3000], baseline="BM_PanelTreeWalk/{n}"),
    Growth("14", "GetSortedComponentIds (baseline: bare stable sort of its keys)", "BM_PanelSortedComponentIds/{n}",
           [300, 3000], baseline="BM_PanelSortKeysStableSort/{n}"),
    Row("15, 31", "load a 20,000-part catalog workbook, against pugixml's bare parse", "BM_LoadCatalogWorkbook",
        "BM_PugixmlParseCatalogWorkbook", max_ratio=1.5, contains_baseline=True),
    Row("15", "library rebuild of the bundled folder, against the bare parse of its sources",
        "BM_RebuildBundledLibrary", "BM_ParseLibrarySources"),
    Growth("16", "add n outlets with 3n/5 cables over n/100 pages (baseline: bare storing)",
           "BM_AddInstallationObjects/{n}", [1000, 2500, 5000], baseline="BM_StoreObjectsBaseline/{n}"),
    Growth("16", "UpdateQuantities of that installation (baseline: bare storing)", "BM_UpdateQuantities/{n}",
           [1000, 2500, 5000], baseline="BM_StoreObjectsBaseline/{n}"),
    Growth("16", "installation RebuildPages over 50 pages (baseline: symbol instances updated)",
           "BM_RebuildInstallationPages/{n}", [1000, 5000], baseline="BM_UpdateSymbolInstancesAllPages/{n}"),
    Growth("65", "place n sockets on one page, each with position, output and cable, through the model's "
           "operations", "BM_PlaceSocketsOnOnePage/{n}", [300, 3000], linear=True),
    Growth("31", "AddInstallationObjects scales linearly", "BM_AddInstallationObjects/{n}", [30, 300, 1000],
           baseline="BM_StoreObjectsBaseline/{n}", linear=True, work="baseline"),
    Growth("31", "UpdateQuantities scales linearly", "BM_UpdateQuantities/{n}", [30, 300, 1000],
           baseline="BM_StoreObjectsBaseline/{n}", linear=True, work="baseline"),
    Row("17, 31", "open a project of 5,000 devices, 3,000 cables, 50 pages, 50 panels, against reading its "
        "records only", "BM_OpenProject", "BM_ReadProjectRecordsOnly", max_ratio=2.0, max_seconds=0.3,
        contains_baseline=True),
    Row("65", "open that project from its file, against reading its records into a snapshot project in the same "
        "round (median of 21 rounds, min..max)", OPEN + ":open_ms", OPEN + ":records_ms", max_ratio=1.3,
        ratio_counter="cpu_ratio", contains_baseline=True),
    Row("17", "store that project", "BM_StoreProject", "BM_ReadProjectRecordsOnly"),
    Row("17", "undo snapshot push on it", "BM_PushInstallationUndo", "BM_ReadProjectRecordsOnly"),
    Row("17", "undo snapshot restore on it", "BM_RestoreInstallationSnapshot", "BM_ReadProjectRecordsOnly"),
    Row("18", "start to main window shown, against loading the shared data and catalog alone",
        START + ":median_ms", "BM_LoadSharedDataAlone", clock="real"),
    Row("65", "start to main window shown, against a minimal wxWidgets frame started as the program starts its "
        "toolkit, without the OpenGL probe (median of 10)", START + ":median_ms", START + ":minimal_nogl_ms",
        max_ratio=1.5, max_seconds=0.5, clock="real", ratio_counter="ratio_nogl"),
    Row("31, 47", "the same against a minimal frame that probes OpenGL, which the program does not (median of 10)",
        START + ":median_ms", START + ":minimal_ms", max_ratio=1.3, max_seconds=0.5, clock="real",
        ratio_counter="ratio"),
    Row("42", "start with the ribbon, against the start without it (median of 10)", RIBBON + ":median_ms",
        RIBBON + ":without_ribbon_ms", max_ratio=1.1, max_seconds=0.5, clock="real", ratio_counter="ratio"),
    Growth("20, 31", "automatic cabinet layout scales linearly (baseline: building the panel's trees)",
           "BM_AutoLayoutCabinets/{n}", [30, 300, 1000], baseline="BM_BuildPanelTrees/{n}", linear=True,
           work="baseline"),
    Growth("31", "the panel-tree baseline itself scales linearly", "BM_BuildPanelTrees/{n}", [30, 300, 1000],
           linear=True),
    Growth("20", "panel outputs (baseline: building the panel's trees)", "BM_UpdatePanelOutputs/{n}",
           [30, 300, 1000], baseline="BM_BuildPanelTrees/{n}"),
    Growth("20", "circuit diagrams (baseline: building the panel's trees)", "BM_RebuildCircuitDiagrams/{n}",
           [30, 300, 1000], baseline="BM_BuildPanelTrees/{n}"),
    Row("19", "3,000 objects folded into BOM entries, against copying them", "BM_FoldBomEntries/3000",
        "BM_CloneObjectsBaseline/3000", note=UNASKED),
    Row("19", "3,000 objects folded into workbook lines, against copying them", "BM_BuildWorkbookLines/3000",
        "BM_CloneObjectsBaseline/3000", note=UNASKED),
    Row("21", "the six cabinet pages of a 300-device panel, front views drawn afresh, against copying the panel",
        "BM_RebuildCabinetDrawings/300", "BM_CabinetPanelCopyBaseline/300"),
    Row("21", "the same with the front views cached", "BM_RebuildCabinetDrawingsCached/300",
        "BM_CabinetPanelCopyBaseline/300"),
    Row("22", "RebuildPages of a project of five 60-circuit panels, against copying its panels",
        "BM_RebuildPagesProject", "BM_CopyProjectPanels", max_seconds=0.030,
        note="the issue asked for one property edit on a 300-device panel"),
    Growth("22", "power-loss pair, calculated and removed (baseline: walk of both trees)",
           "BM_PanelPowerLossPair/{n}", [300, 3000], baseline="BM_PanelTreeWalk/{n}", note=UNASKED),
    Row("23", "tool overlay frame on a 5,000-symbol page, against drawing the page straight into cairo",
        "BM_OverlayFrame", "BM_PageStraightIntoCairo", max_seconds=0.016),
    Row("23", "full redraw of that page, against drawing it straight into cairo", "BM_RedrawPage",
        "BM_PageStraightIntoCairo", max_ratio=1.0),
    Row("31", "redraw of a 5,000-rectangle page, against plain cairo with the same joins and caps",
        "BM_RedrawRectanglePage5000", "BM_RectanglePage5000PlainCairo", max_ratio=1.2),
    Growth("31", "a catalog workbook of long column names loads in time linear in the file "
           "(baseline: pugixml's bare parse of it)", "BM_LoadLongNamesWorkbook/{n}", [32, 256, 2048],
           baseline="BM_PugixmlParseLongNamesWorkbook/{n}", linear=True, work="baseline"),
    Growth("31", "opening page-break projects with long properties is linear", "BM_OpenPageBreaksWithLongProperties/{n}",
           [250, 500, 1000], linear=True),
    Growth("31", "opening page-break projects is linear (baseline: reading their records only)",
           "BM_OpenPageBreaks/{n}/1", [500, 1000, 2000], baseline="BM_OpenPageBreaks/{n}/0", linear=True,
           work="baseline"),
    Growth("31", "their page texts resolved with the panel's shared cache are linear (baseline: a cache a page)",
           "BM_ResolvePageBreaksWithLongProperties/{n}/1", [250, 500, 1000],
           baseline="BM_ResolvePageBreaksWithLongProperties/{n}/0", linear=True),
    Growth("31", "a version-3 project opens in linear time (baseline: the same at version 6)",
           "BM_OpenProjectOfVersion/{n}/3", [2000, 8000], baseline="BM_OpenProjectOfVersion/{n}/6", linear=True),
    Row("32", "BuildBomRows of 5,000 devices of 5,000 parts, against a bare walk of them",
        "BM_BuildBomRows/5000/5000", "BM_WalkDevicesBaseline/5000/5000", max_ratio=3.0),
    Row("32", "BuildBomRows of 5,000 devices of 100 parts, against a bare walk of them",
        "BM_BuildBomRows/5000/100", "BM_WalkDevicesBaseline/5000/100", max_ratio=3.0),
    Row("32", "print-all of the example project to PDF, against the same pages into a cairo image",
        "BM_PrintAllToPdf", "BM_PrintAllToImage", max_ratio=1.5),
    Row("32", "print-all recorded, then played to PDF as the print commands do, against the image",
        "BM_PrintAllRecordedThenPlayedToPdf", "BM_PrintAllToImage", max_ratio=1.5),
    Row("33", "one drag-over snap of a wall (5,000 symbols, 500 walls), against a bare walk timed beside it",
        "BM_SnapDraggedWall:frameUs", None, max_ratio=2.0, max_seconds=0.002, clock="real",
        ratio_counter="perWalk"),
    Row("33", "the same for a window on a wall", "BM_SnapDraggedWindow:frameUs", None, max_ratio=2.0,
        max_seconds=0.002, clock="real", ratio_counter="perWalk"),
    Row("33", "the bare walk of that page's symbol instances, timed on its own", "BM_WalkSymbolInstancesBaseline"),
    Row("34", "select tool's drag frame on a 5,000-symbol page, against the bare overlay frame",
        "BM_SelectDragFrame", "BM_OverlayFrame", max_ratio=3.0, max_seconds=0.016),
    Row("35", "cable tool's orthogonal preview frame on that page, against the bare overlay frame",
        "BM_CableOrthogonalPreviewFrame", "BM_BareOverlayFrameFedPage", max_seconds=0.016),
    Row("36", "paste of 100 devices into a 1,000-device panel, against copying its trees (median of 5)",
        "BM_PanelDropCopy100/1000", "BM_PanelCopyTrees/1000", max_ratio=2.0),
    Row("36", "move of 100 devices in that panel, against copying its trees", "BM_PanelDropMove100/1000",
        "BM_PanelCopyTrees/1000"),
    Row("39", "ShowObjectProperties of a socket, against filling its rows into the core list",
        "BM_ShowSocketProperties", "BM_FillSocketRowsBaseline", max_ratio=3.0, max_seconds=0.050),
    Row("39", "ShowObjectProperties of 100 selected objects, against filling their rows",
        "BM_ShowSelectionProperties/100", "BM_FillSelectionRowsBaseline/100", max_ratio=3.0, max_seconds=0.050),
    Row("40", "FillTree of 5,000 objects into the tree control, against the recording fill (median of 10)",
        TREE + ":tree_view_ms", TREE + ":recording_ms", max_ratio=3.0, max_seconds=0.100, clock="real",
        ratio_counter="cpu_ratio", other_ratio_counter="ratio"),
    Row("40", "SetSymbolMode for the installation, against drawing its symbols alone (median of 10)",
        SYMBOLS + ":symbol_mode_ms", SYMBOLS + ":symbols_drawn_ms", max_ratio=1.5, clock="real",
        ratio_counter="cpu_ratio", other_ratio_counter="ratio"),
    Row("41", "FillBomGrid of 3,000 objects, against BuildBomRows alone", "BM_FillBomGrid/3000",
        "BM_GridBuildBomRowsBaseline/3000"),
    Row("41", "FillPartListGrid of 5,000 objects, against collecting their IDs", "BM_FillPartListGrid/5000",
        "BM_CollectListIdsBaseline/5000", max_ratio=5.0, max_seconds=0.050),
    Row("41", "switch to a 50-page installation view, against 50 bare page views (median of 10)",
        TABS + ":switch_ms", TABS + ":bare_views_ms", max_ratio=1.5, clock="real", ratio_counter="cpu_ratio",
        other_ratio_counter="ratio"),
    Row("65", "BOM workbook export of 50 panels of 100 devices, with their outputs and consumers, of 8 parts and "
        "their accessories (20 rows), its count included, against the same rows written with fprintf (median of 30 "
        "rounds)",
        BOM_REAL + ":export_ms", BOM_REAL + ":fprintf_ms", max_ratio=10.0, clock="real", ratio_counter="cpu_ratio",
        other_ratio_counter="ratio"),
    Row("44", "BOM export of 5,000 devices of 5,000 parts, against BuildBomRows of the same scope",
        "BM_ExportBillOfMaterials/5000/5000", "BM_BuildBomRows/5000/5000", max_ratio=2.0, contains_baseline=True),
    Row("44", "BOM export of 5,000 devices of 100 parts, against BuildBomRows of the same scope",
        "BM_ExportBillOfMaterials/5000/100", "BM_BuildBomRows/5000/100",
        note="left at its ratio when issue 44 was resolved"),
    Row("45", "one refill of the parts database list over 20,000 parts, against a bare pass over them",
        "BM_DatabaseListRefill", "BM_CatalogBarePass", max_seconds=0.100),
    Row("65", "redraw of a page of 5,000 sockets with three tags each, against plain cairo and pango with "
        "the texts laid out once and kept", "BM_RedrawSocketPage5000", "BM_SocketPage5000PlainCairo", max_ratio=1.2),
    Row("65", "select tool's whole drag-over frame (snap, restore, preview) of a window over 5,000 symbols and 500 "
        "walls, full HD (median of 21 rounds of 64 moves)", "BM_SelectDragOverWalledPlan:fullHdUs", None,
        max_seconds=0.0005),
    Row("65", "the same frame at 3840×2160, against the full-HD one of each round",
        "BM_SelectDragOverWalledPlan:uhdUs", "BM_SelectDragOverWalledPlan:fullHdUs", max_ratio=1.3,
        ratio_counter="uhdPerFullHd"),
    Row("65", "the full-HD frame with the whole stored image restored, as every frame was before, against the "
        "frame that restores what the preview drew", "BM_SelectDragOverWalledPlan:wholeRestoreUs",
        "BM_SelectDragOverWalledPlan:fullHdUs", ratio_counter="wholePerPartial",
        note="the issue set no goal"),
    Row("65", "the same frame through the page view's own event path (its kept frame, the tool, the paint of what "
        "changed), full HD", "BM_SelectDragOverViewEventPath:fullHdUs", None, max_seconds=0.0005),
    Row("65", "that event path at 3840×2160, against the full-HD one of each round",
        "BM_SelectDragOverViewEventPath:uhdUs", "BM_SelectDragOverViewEventPath:fullHdUs", max_ratio=1.3,
        ratio_counter="uhdPerFullHd"),
    Row("65", "the full-HD event on a new context each event, restored and painted whole, as the view had it "
        "before, against the event path that keeps its frame", "BM_SelectDragOverViewEventPath:newContextUs",
        "BM_SelectDragOverViewEventPath:fullHdUs", ratio_counter="newContextPerKept", note="the issue set no goal"),
    Growth("64", "the calculation import of n bare equipments (baseline: the bare XML parse of the file)",
           "BM_CalculationImport/{n}", [1000, 4000, 16000], baseline="BM_CalculationImportParse/{n}", linear=True),
    Growth("64", "opening page-break projects whose long properties show the page number is linear "
           "(baseline: reading their records only)", "BM_OpenPageBreaksShowingTheirNumber/{n}/1", [500, 2000, 8000],
           baseline="BM_OpenPageBreaksShowingTheirNumber/{n}/0", linear=True,
           work="baseline"),
]

# The tags Google Benchmark appends to a name for the options a benchmark was registered with.
OPTION_TAG = re.compile(r"/(repeats|iterations|min_time|min_warmup_time|threads):[^/]*|/(manual_time|real_time)")

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class RunError(Exception):
    """A goal that cannot be judged from the run: a benchmark of it failed or reported too little."""


class NotRun(RunError):
    """A goal whose benchmark is not in the run (left out by a filter)."""


def base_name(name):
    return OPTION_TAG.sub("", name)


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


class Results:
    """The run's benchmarks by their bare names: the median of their repetitions, times in seconds."""

    def __init__(self, document):
        if not isinstance(document, dict) or not isinstance(document.get("benchmarks"), list):
            raise ValueError("no \"benchmarks\" list: not the JSON of a Google Benchmark run")
        runs, medians, errors = {}, {}, {}
        for entry in document["benchmarks"]:
            if not isinstance(entry, dict) or not isinstance(entry.get("name"), str):
                raise ValueError("a benchmark entry without a name")
            name = base_name(entry.get("run_name", entry["name"]))
            if entry.get("error_occurred") or entry.get("skipped"):
                errors[name] = entry.get("error_message") or entry.get("skip_message") or "skipped"
            elif entry.get("run_type") == "aggregate":
                if entry.get("aggregate_name") == "median":
                    medians[name] = entry
            else:
                runs.setdefault(name, []).append(entry)
        self.errors = errors
        self.values = {}
        for name in set(runs) | set(medians):
            entries = [medians[name]] if name in medians else runs[name]
            self.values[name] = self._median_of(entries)

    @staticmethod
    def _median_of(entries):
        fields = {}
        for entry in entries:
            scale = UNITS.get(entry.get("time_unit", "ns"))
            if scale is None:
                raise ValueError("unknown time unit %r" % entry.get("time_unit"))
            for key, value in entry.items():
                if isinstance(value, bool) or not isinstance(value, (int, float)):
                    continue
                if key in ("real_time", "cpu_time"):
                    value *= scale
                fields.setdefault(key, []).append(float(value))
        return {key: median(values) for key, values in fields.items()}

    def value(self, operand, clock):
        """An operand's time in seconds on the clock, or its counter; RunError when it did not run."""
        name, _, counter = operand.partition(":")
        if name in self.errors:
            raise RunError("%s: %s" % (name, self.errors[name]))
        if name not in self.values:
            raise NotRun("%s not in this run" % name)
        fields = self.values[name]
        key = counter or ("cpu_time" if clock == "cpu" else "real_time")
        if key not in fields:
            raise RunError("%s has no %s" % (name, key))
        value = fields[key]
        if counter.endswith("_ms"):
            value *= 1e-3
        elif counter.endswith("Us"):
            value *= 1e-6
        return value

    def counter(self, name, counter):
        return self.value(name.partition(":")[0] + ":" + counter, "real")


def seconds(value):
    for limit, unit, scale in ((1e-6, "ns", 1e9), (1e-3, "µs", 1e6), (1.0, "ms", 1e3)):
        if abs(value) < limit:
            return "%s %s" % (significant(value * scale), unit)
    return "%s s" % significant(value)


def significant(value):
    if value == 0 or abs(value) >= 100:
        return "%.0f" % value
    return "%.*f" % (max(0, 2 - int(math.floor(math.log10(abs(value))))), value)


def ratio_text(value):
    return "%s×" % significant(value)


def clock_name(clock):
    return "CPU" if clock == "cpu" else "wall"


def other(clock):
    return "real" if clock == "cpu" else "cpu"


def shown(results, operand, clock):
    """A measure with its clock, and the other clock beside it where the time is the benchmark's own."""
    value = results.value(operand, clock)
    text = "%s %s" % (seconds(value), clock_name(clock))
    if ":" not in operand:
        text += " (%s %s)" % (seconds(results.value(operand, other(clock))), clock_name(other(clock)))
    return text


def positive(results, operand, clock):
    value = results.value(operand, clock)
    if value <= 0:
        raise RunError("%s took no time" % operand)
    return value


def limits_text(row):
    parts = []
    if row.max_ratio is not None:
        parts.append("≤ %g×" % row.max_ratio)
    if row.max_seconds is not None:
        parts.append("≤ %g ms" % (row.max_seconds * 1e3) if row.max_seconds < 1 else "≤ %g s" % row.max_seconds)
    return ", ".join(parts) if parts else "figure in the closing note"


def spread_text(results, row):
    """The range of a per-round ratio, where the benchmark reports it beside the median."""
    if not row.ratio_counter:
        return ""
    try:
        low = results.counter(row.measured, row.ratio_counter + "_min")
        high = results.counter(row.measured, row.ratio_counter + "_max")
    except RunError:
        return ""
    return "(%s..%s)" % (significant(low), significant(high))


def evaluate_row(results, row):
    measured = shown(results, row.measured, row.clock)
    baseline = "—"
    ratio = None
    other_ratio = None
    value = results.value(row.measured, row.clock)
    if row.ratio_counter:
        ratio = results.counter(row.measured, row.ratio_counter)
        if row.other_ratio_counter:
            other_ratio = ("wall", results.counter(row.measured, row.other_ratio_counter))
    if row.baseline:
        baseline = shown(results, row.baseline, row.clock)
        if ratio is None:
            ratio = value / positive(results, row.baseline, row.clock)
            if ":" not in row.measured and ":" not in row.baseline:
                o = other(row.clock)
                other_ratio = (clock_name(o), results.value(row.measured, o) / positive(results, row.baseline, o))
    elif ratio is not None:
        baseline = "%s (from the measure's ratio)" % seconds(value / ratio) if ratio else "—"
    result = []
    if ratio is not None:
        # A ratio counter is of wall times, but for "cpu_ratio".
        which = clock_name("cpu" if row.ratio_counter == "cpu_ratio" else row.clock)
        text = "%s %s" % (ratio_text(ratio), which)
        spread = spread_text(results, row)
        if spread:
            text += " " + spread
        if other_ratio:
            text += " (%s %s)" % (ratio_text(other_ratio[1]), other_ratio[0])
        result.append(text)
    if row.max_seconds is not None or ratio is None:
        result.append(seconds(value))
    met = None
    if row.contains_baseline and ratio is not None and ratio < 1:
        return measured, baseline, "; ".join(result), "suspect"
    if row.max_ratio is not None or row.max_seconds is not None:
        met = (row.max_ratio is None or ratio <= row.max_ratio) and (row.max_seconds is None or
                                                                    value <= row.max_seconds)
    return measured, baseline, "; ".join(result), met


def exponents(row, times, work):
    """The growth exponent of each step from one size to the next."""
    steps = []
    for i in range(1, len(times)):
        if work[i] <= work[i - 1] or times[i - 1] <= 0:
            raise RunError("%s: the work did not grow from one size to the next" % row.measured)
        steps.append(math.log(times[i] / times[i - 1]) / math.log(work[i] / work[i - 1]))
    return steps


def listed(exponents):
    return ", ".join("%.2f" % e for e in exponents)


def evaluate_growth(results, row):
    names = [row.measured.format(n=n) for n in row.sizes]
    times = [positive(results, name, row.clock) for name in names]
    measured = " / ".join(seconds(t) for t in times) + " CPU at n = " + " / ".join("{:,}".format(n) for n in row.sizes)
    baseline = "—"
    over_size = exponents(row, times, [float(n) for n in row.sizes])
    judged = over_size
    result = "exponent %s" % listed(over_size)
    if row.baseline:
        base = [positive(results, row.baseline.format(n=n), row.clock) for n in row.sizes]
        baseline = " / ".join(seconds(b) for b in base) + " (×" + " / ".join(significant(t / b) for t, b in
                                                                          zip(times, base)) + ")"
        if row.work == "baseline":
            over_base = exponents(row, times, base)
            judged = [min(a, b) for a, b in zip(over_size, over_base)]
            result = "exponent %s over n, %s over the baseline's growth" % (listed(over_size), listed(over_base))
    met = all(e <= LINEAR_EXPONENT for e in judged) if row.linear else None
    return measured, baseline, result, met


def goal_text(row):
    if isinstance(row, Growth):
        if row.linear:
            return "linear: exponent ≤ %s at each step" % LINEAR_EXPONENT + (
                " over n or over the baseline's growth" if row.work == "baseline" else "")
        return "figure (how it grows)"
    return limits_text(row)


def cell(text):
    return str(text).replace("|", "\\|").replace("\n", " ")


def operands(row):
    """The names of the benchmarks a goal reads."""
    if isinstance(row, Growth):
        templates = [row.measured] + ([row.baseline] if row.baseline else [])
        names = [t.format(n=n) for t in templates for n in row.sizes]
    else:
        names = [row.measured] + ([row.baseline] if row.baseline else [])
    return [name.partition(":")[0] for name in names]


def first_issue(row):
    return int(row.issue.split(",")[0])


def table(results, only_run=False):
    lines = ["| Issue | What | Measured | Baseline (same run) | Ratio / growth / figure | Goal | Met |",
             "|---|---|---|---|---|---|---|"]
    counts = {"met": 0, "not met": 0, "not run": 0, "figure": 0, "suspect": 0}
    for row in sorted(GOALS, key=first_issue):
        what = row.what + (" (%s)" % row.note if row.note else "")
        try:
            if isinstance(row, Growth):
                measured, baseline, result, met = evaluate_growth(results, row)
            else:
                measured, baseline, result, met = evaluate_row(results, row)
        except RunError as error:
            measured, baseline, result = str(error), "—", "—"
            met = "not run" if isinstance(error, NotRun) else False
        if met in ("not run", "suspect"):
            verdict = met
        elif met is None:
            verdict = "figure"
        else:
            verdict = "met" if met else "not met"
        counts[verdict] += 1
        if only_run and verdict == "not run":
            continue
        lines.append("| " + " | ".join(cell(c) for c in (row.issue, what, measured, baseline, result,
                                                          goal_text(row), verdict)) + " |")
    lines.append("")
    lines.append("Goals met: %d; not met: %d; figures without a goal: %d; not in this run: %d." %
                 (counts["met"], counts["not met"], counts["figure"], counts["not run"]))
    if counts["suspect"]:
        lines.append("Suspect: %d, a measure faster than the baseline whose work it does; run again with "
                     "BENCHMARK_REPETITIONS=3 for medians." % counts["suspect"])
    named = {name for row in GOALS for name in operands(row)}
    unnamed = sorted((set(results.values) | set(results.errors)) - named)
    if unnamed:
        lines.append("")
        lines.append("In the run but named by no goal: " + ", ".join(unnamed) + ".")
    return "\n".join(lines)


def main(argv):
    arguments = argv[1:]
    only_run = "--only-run" in arguments
    arguments = [a for a in arguments if a != "--only-run"]
    if len(arguments) != 1 or arguments[0] in ("-h", "--help"):
        sys.stderr.write("usage: bench-table.py [--only-run] RUN.json\n"
                         "  RUN.json: the JSON of plantora_bench, - for standard input\n"
                         "  --only-run: leave out the goals whose benchmarks are not in the run\n")
        return 2
    path = arguments[0]
    try:
        if path == "-":
            document = json.load(sys.stdin)
        else:
            with open(path, encoding="utf-8") as stream:
                document = json.load(stream)
        results = Results(document)
    except (OSError, ValueError) as error:
        sys.stderr.write("bench-table.py: %s: %s\n" % (path, error))
        return 2
    print(table(results, only_run))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
