#!/usr/bin/env python3
"""Writes the bundled parts workbooks (data/Databases/*.xml), the generic parts
(data/Assemblies/Generics.xml), the price list (data/Settings/Prices.xml) and the parts database's
pictures (resources/icons/catalog/*.svg). Part numbers and makers are invented; run again after a change and
check in what it writes:  python3 scripts/make-catalog.py [data folder]"""

import os
import re
import sys
from xml.sax.saxutils import escape

MODULE = 17.5  # width of one DIN module, mm
RAIL_HEIGHT = 35.0  # a top-hat rail 35 x 7.5

COMMON = ["Partnumber", "Description", "DeviceType", "DeviceGroup", "Manufacturer", "Family", "Image",
          "Prefix", "Width", "Height", "Depth", "InnerWidth", "InnerHeight", "FrontPlateType", "Price",
          "DiscountGroup", "UnitPerPack"]


def mm(value):
    return "%.2f" % value


def price(value):
    return "%.2f" % value


# The first lines of every SpreadsheetML workbook written here.
WORKBOOK_HEAD = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<?mso-application progid="Excel.Sheet"?>',
                 '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"'
                 ' xmlns:o="urn:schemas-microsoft-com:office:office"'
                 ' xmlns:x="urn:schemas-microsoft-com:office:excel"'
                 ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">']


class Workbook:
    def __init__(self, name):
        self.name = name
        self.sheets = []

    def sheet(self, title, extra):
        rows = []
        self.sheets.append((title, COMMON + [key for key in extra if key not in COMMON], rows))
        return rows

    def records(self):
        for _, header, rows in self.sheets:
            yield from rows

    def xml(self):
        out = WORKBOOK_HEAD + [
               ' <DocumentProperties xmlns="urn:schemas-microsoft-com:office:office">',
               '  <Title>%s</Title>' % escape(self.name),
               ' </DocumentProperties>']
        for title, header, rows in self.sheets:
            out.append(' <Worksheet ss:Name="%s">' % escape(title))
            out.append('  <Table ss:ExpandedColumnCount="%d" ss:ExpandedRowCount="%d">' % (len(header), len(rows) + 1))
            out.append('   <Row>' + ''.join('<Cell><Data ss:Type="String">%s</Data></Cell>' % escape(h) for h in header) + '</Row>')
            for row in rows:
                cells = []
                skipped = False
                for index, key in enumerate(header):
                    value = row.get(key, "")
                    if value == "":
                        skipped = True
                        continue
                    kind = "Number" if _is_number(value) else "String"
                    at = ' ss:Index="%d"' % (index + 1) if skipped else ""
                    skipped = False
                    cells.append('<Cell%s><Data ss:Type="%s">%s</Data></Cell>' % (at, kind, escape(value)))
                out.append('   <Row>' + ''.join(cells) + '</Row>')
            out.append('  </Table>')
            out.append(' </Worksheet>')
        out.append('</Workbook>')
        return "\r\n".join(out) + "\r\n"


def _is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def modular(width_modules, height=85.0, depth=70.0):
    width = width_modules * MODULE
    return {"Width": mm(width), "Height": mm(height), "Depth": mm(depth), "InnerWidth": mm(width),
            "InnerHeight": "45.00", "FrontPlateType": "DIN"}


POLES = [("1P", 1), ("1P+N", 2), ("2P", 2), ("3P", 3), ("3P+N", 4), ("4P", 4)]
MCB_CURRENTS = [6, 10, 13, 16, 20, 25, 32, 40, 50, 63]
MCB_MAKERS = [("Corvel", "CV", "Corvel M6", 6000, 1.0), ("Mirelli", "MR", "Mirelli Linea 10", 10000, 1.18)]


def kiloamperes(capacity):
    return "%d kA" % (capacity // 1000)


# Every catalog value that the program reads as a number is a plain number in its unit: A, V, mA,
# W, mm; the unit goes into the descriptions and the symbols' texts.
# Derating tables: the rated current at the temperature inside the panel, in 5 K steps over every
# temperature the panel settings can give (ambient 10-40 degrees plus a rise of 10-40 K).
PANEL_TEMPERATURES = range(20, 85, 5)


def derating(current, reference, per_kelvin, above_rating=False):
    """The derating table of a device of the rated current, calibrated at the reference temperature
    and losing the fraction per kelvin above it. A thermal release (above_rating) also carries more
    below its reference; a contact or a clamp never more than its rating."""
    table = {}
    for temperature in PANEL_TEMPERATURES:
        factor = 1.0 - per_kelvin * (temperature - reference)
        if not above_rating:
            factor = min(factor, 1.0)
        table["OperatingRatedCurrent%d" % temperature] = "%.2f" % (current * factor)
    return table


DERATING_KEYS = ["OperatingRatedCurrent%d" % temperature for temperature in PANEL_TEMPERATURES]
# The loss of a device: PowerLoss the fixed part (a coil), PolePowerLoss the loss of one loaded pole
# at its rated current.
LOSS_KEYS = ["PowerLoss", "PolePowerLoss"] + DERATING_KEYS


def losses(fixed, per_pole):
    return {"PowerLoss": "%.2f" % fixed, "PolePowerLoss": "%.2f" % per_pole}


def circuit_breakers(book):
    rows = book.sheet("MCB", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "AutomaticTripping",
                              "BreakingCapacity", "ConnectionNumbers"] + LOSS_KEYS + ["AdditiveGroupIDs"])
    for maker, code, family, capacity, factor in MCB_MAKERS:
        for poles, modules in POLES:
            for curve in ("B", "C"):
                for current in MCB_CURRENTS:
                    pole_count = int(poles[0])
                    numbers = ";".join("%d;%d" % (2 * k + 1, 2 * k + 2) for k in range(pole_count))
                    if "N" in poles:
                        numbers += ";N;N"
                    row = {"Partnumber": "%s-M%s%s%02d" % (code, poles.replace("+", ""), curve, current),
                           "Description": "Interruttore magnetotermico %s %s%d %s" % (poles, curve, current,
                                                                                       kiloamperes(capacity)),
                           "DeviceType": "CircuitBreaker", "Manufacturer": maker, "Family": family,
                           "Image": "CircuitBreaker%s" % poles.replace("+", ""), "Prefix": "Q",
                           "NumberOfPoles": poles, "RatedCurrent": str(current),
                           "RatedVoltage": "230" if pole_count == 1 else "400",
                           "AutomaticTripping": curve, "BreakingCapacity": str(capacity),
                           "ConnectionNumbers": numbers,
                           "AdditiveGroupIDs": MODULAR_GROUPS.get((maker, "MCB"), ""),
                           "Price": price((9.5 + current * 0.22) * modules * factor), "DiscountGroup": "MCB",
                           "UnitPerPack": "1"}
                    # The thermal release is calibrated at 30 degrees.
                    row.update(losses(0.0, 1.6 + current * 0.045))
                    row.update(derating(current, 30, 0.006, above_rating=True))
                    row.update(modular(modules))
                    rows.append(row)


def residual_current_devices(book):
    rows = book.sheet("RCCB", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "ResidualCurrentProtection",
                               "ResidualCurrentProtectionSensitivity", "ResidualCurrentProtectionClass",
                               "ConnectionNumbers"] + LOSS_KEYS + ["AdditiveGroupIDs"])
    for maker, code, family, _, factor in MCB_MAKERS:
        for poles, modules in (("2", 2), ("4", 4)):
            for current in (25, 40, 63):
                for sensitivity in (30, 300):
                    for kind in ("AC", "A"):
                        row = {"Partnumber": "%s-R%sP%02d%03d%s" % (code, poles, current, sensitivity, kind),
                               "Description": "Interruttore differenziale puro %sP %d A %d mA tipo %s"
                                              % (poles, current, sensitivity, kind),
                               "DeviceType": "CircuitBreaker", "Manufacturer": maker, "Family": family + " RCCB",
                               "Image": "ResidualCurrentDevice%sP" % poles, "Prefix": "Q",
                               "NumberOfPoles": poles + "P", "RatedCurrent": str(current),
                               "RatedVoltage": "230" if poles == "2" else "400",
                               "ResidualCurrentProtection": "RCCB",
                               "ResidualCurrentProtectionSensitivity": str(sensitivity),
                               "ResidualCurrentProtectionClass": kind,
                               "ConnectionNumbers": ";".join(str(n) for n in range(1, 2 * int(poles) + 1)),
                               "AdditiveGroupIDs": MODULAR_GROUPS.get((maker, "RCCB"), ""),
                               "Price": price((38 if kind == "AC" else 52) * (1.6 if poles == "4" else 1.0)
                                              * (1.25 if sensitivity == 30 else 1.0) * factor + current * 0.3),
                               "DiscountGroup": "RCD", "UnitPerPack": "1"}
                        row.update(losses(0.0, (0.9 + current * 0.05) / int(poles)))
                        row.update(derating(current, 40, 0.005))
                        row.update(modular(modules))
                        rows.append(row)
    rows = book.sheet("RCBO", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "AutomaticTripping",
                               "BreakingCapacity", "ResidualCurrentProtection",
                               "ResidualCurrentProtectionSensitivity", "ResidualCurrentProtectionClass"] + LOSS_KEYS
                      + ["AdditiveGroupIDs"])
    for maker, code, family, capacity, factor in MCB_MAKERS:
        for curve in ("B", "C"):
            for current in (6, 10, 13, 16, 20, 25, 32, 40):
                for kind in ("AC", "A"):
                    row = {"Partnumber": "%s-D1N%s%02d030%s" % (code, curve, current, kind),
                           "Description": "Interruttore magnetotermico differenziale 1P+N %s%d 30 mA tipo %s"
                                          % (curve, current, kind),
                           "DeviceType": "CircuitBreaker", "Manufacturer": maker, "Family": family + " RCBO",
                           "Image": "ResidualCurrentBreaker1PN", "Prefix": "Q", "NumberOfPoles": "1P+N",
                           "RatedCurrent": str(current), "RatedVoltage": "230", "AutomaticTripping": curve,
                           "BreakingCapacity": str(capacity), "ResidualCurrentProtection": "RCBO",
                           "ResidualCurrentProtectionSensitivity": "30", "ResidualCurrentProtectionClass": kind,
                           "AdditiveGroupIDs": MODULAR_GROUPS.get((maker, "RCBO"), ""),
                           "Price": price((44 if kind == "AC" else 58) * factor + current * 0.4),
                           "DiscountGroup": "RCD", "UnitPerPack": "1"}
                    row.update(losses(0.0, (2.0 + current * 0.09) / 2))
                    row.update(derating(current, 30, 0.006, above_rating=True))
                    row.update(modular(2))
                    rows.append(row)


# The accessories Corvel makes for its modular devices: contacts that report the state, releases
# that trip the device from afar, and the lever's padlock. The groups say which device takes
# which: a residual current device has no shunt trip of its own.
MODULAR_GROUPS = {("Corvel", "MCB"): "CV-AUX;CV-SGA;CV-LCK", ("Corvel", "RCCB"): "CV-AUX;CV-LCK",
                  ("Corvel", "RCBO"): "CV-AUX;CV-SGA;CV-LCK"}
MODULAR_ACCESSORIES = [  # part number, description, group, filter, width in modules, price
    ("CV-AX11", "Contatto ausiliario 1NA+1NC per apparecchi modulari", "CV-AUX", "Contatti ausiliari", 0.5, 14.8),
    ("CV-AX20", "Contatto ausiliario 2NA per apparecchi modulari", "CV-AUX", "Contatti ausiliari", 0.5, 14.8),
    ("CV-SD11", "Contatto di segnalazione scatto 1NA+1NC", "CV-AUX", "Contatti ausiliari", 0.5, 17.2),
    ("CV-SG415", "Sganciatore a lancio di corrente 110-415 V AC", "CV-SGA", "Sganciatori", 1.0, 32.5),
    ("CV-SG048", "Sganciatore a lancio di corrente 12-48 V AC/DC", "CV-SGA", "Sganciatori", 1.0, 34.0),
    ("CV-SM230", "Sganciatore di minima tensione 230 V AC", "CV-SGA", "Sganciatori", 1.0, 38.9),
    ("CV-BL01", "Dispositivo di blocco leva con lucchetto", "CV-LCK", "Blocchi di manovra", 0.0, 6.4),
]


def modular_accessories(book):
    rows = book.sheet("Accessori", ["AdditiveGroupIDs", "AdditiveGroupFilter"])
    for partnumber, description, group, group_filter, modules, cost in MODULAR_ACCESSORIES:
        row = {"Partnumber": partnumber, "Description": description, "DeviceType": "PanelAccessory",
               "Manufacturer": "Corvel", "Family": "Corvel M6", "AdditiveGroupIDs": group,
               "AdditiveGroupFilter": group_filter, "Price": price(cost), "DiscountGroup": "MCB", "UnitPerPack": "1"}
        # Contacts and releases clip to the device's side and take room on the rail.
        if modules:
            row.update(modular(modules))
        rows.append(row)


def switch_disconnectors(book):
    rows = book.sheet("Sezionatori", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "Actuator"] + LOSS_KEYS)
    for poles in ("2", "3", "4"):
        for current in (40, 63, 80, 100, 125):
            modules = int(poles)
            row = {"Partnumber": "SD-S%sP%03d" % (poles, current),
                   "Description": "Sezionatore sotto carico %sP %d A" % (poles, current),
                   "DeviceType": "SwitchDisconnector", "Manufacturer": "Sandor", "Family": "Sandor IS",
                   "Image": "SwitchDisconnector%sP" % poles, "Prefix": "Q", "NumberOfPoles": poles + "P",
                   "RatedCurrent": str(current), "RatedVoltage": "230" if poles == "2" else "400",
                   "Actuator": "Leva",
                   "Price": price(18 + modules * 6.5 + current * 0.25), "DiscountGroup": "SWD", "UnitPerPack": "1"}
            row.update(losses(0.0, 0.5 + current * 0.02))
            row.update(derating(current, 40, 0.005))
            row.update(modular(modules))
            rows.append(row)


def fuses(book):
    rows = book.sheet("Fusibili", ["RatedCurrent", "RatedVoltage", "BreakingCapacity"] + LOSS_KEYS)
    for size, currents, width in (("10x38", (2, 4, 6, 10, 16, 20, 25, 32), 10.0), ("14x51", (16, 25, 32, 40, 50), 14.0)):
        for current in currents:
            row = {"Partnumber": "KV-F%s-%02d" % (size.replace("x", ""), current),
                         "Description": "Fusibile cilindrico %s gG %d A" % (size, current),
                         "DeviceType": "FuseCartridge", "Manufacturer": "KV", "Family": "KV %s gG" % size,
                         "Image": "FuseCartridge", "Prefix": "F", "RatedCurrent": str(current),
                         "RatedVoltage": "500", "BreakingCapacity": "100000", "Width": mm(width),
                         "Height": mm(38 if size == "10x38" else 51), "Depth": mm(width),
                         "Price": price(1.2 + current * 0.05), "DiscountGroup": "FUS", "UnitPerPack": "10"}
            row.update(losses(0.0, 0.6 + current * 0.08))
            row.update(derating(current, 30, 0.005))
            rows.append(row)
    rows = book.sheet("Portafusibili", ["NumberOfPoles", "RatedCurrent", "RatedVoltage"] + LOSS_KEYS)
    for size, current, factor in (("10x38", 32, 1.0), ("14x51", 50, 1.5)):
        for poles, modules in (("1P", 1), ("1P+N", 2), ("3P", 3), ("3P+N", 4)):
            modules_wide = modules * factor
            row = {"Partnumber": "KV-H%s-%s" % (size.replace("x", ""), poles.replace("+", "")),
                   "Description": "Portafusibile sezionabile %s %s %d A" % (poles, size, current),
                   "DeviceType": "FuseDisconnector", "Manufacturer": "KV", "Family": "KV %s" % size,
                   "Image": "FuseDisconnector%s" % poles.replace("+", ""), "Prefix": "F", "NumberOfPoles": poles,
                   "RatedCurrent": str(current), "RatedVoltage": "400",
                   "Price": price(6.8 * modules * factor), "DiscountGroup": "FUS", "UnitPerPack": "1"}
            # The contacts of the holder; the cartridge's own loss is its record's.
            row.update(losses(0.0, 0.3 * factor))
            row.update(derating(current, 40, 0.005))
            row.update(modular(modules_wide))
            rows.append(row)


def contactors(book):
    rows = book.sheet("Contattori", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "Actuator",
                                     "ConnectionNumbers"] + LOSS_KEYS)
    for current, modules in ((20, 1), (25, 2), (40, 3), (63, 3)):
        for contacts, kind in (("2NA", "Contactor"), ("4NA", "Contactor"), ("2NC", "ContactorNC"),
                               ("2NA+2NC", "Contactor")):
            if current == 20 and contacts != "2NA":
                continue
            poles = "4" if contacts in ("4NA", "2NA+2NC") else "2"
            width = modules if poles == "2" or current > 20 else 2
            row = {"Partnumber": "OS-C%02d-%s" % (current, contacts.replace("+", "")),
                   "Description": "Contattore modulare %d A %s bobina 230 V AC" % (current, contacts),
                   "DeviceType": kind, "Manufacturer": "Ostra", "Family": "Ostra CM",
                   "Image": "Contactor%sP" % poles if kind == "Contactor" else "ContactorNC%sP" % poles,
                   "Prefix": "K", "NumberOfPoles": poles + "P", "RatedCurrent": str(current),
                   "RatedVoltage": "400",
                   "Actuator": "Bobina 230 V AC",
                   "ConnectionNumbers": ";".join(str(n) for n in range(1, 2 * int(poles) + 1)),
                   "Price": price(24 + current * 0.9 + int(poles) * 3), "DiscountGroup": "CTR", "UnitPerPack": "1"}
            # The coil holds its loss; each main contact adds its own at the rated current.
            row.update(losses(1.2 + current * 0.05, 0.02 * current))
            row.update(derating(current, 40, 0.0075))
            row.update(modular(width))
            rows.append(row)
    rows = book.sheet("Relè", ["NumberOfPoles", "RatedCurrent", "RatedVoltage", "Actuator"] + LOSS_KEYS)
    for name, code, contacts, actuator, image in (
            ("Relè passo-passo 1NA 16 A", "PP1", "1", "Bobina 230 V AC", "ImpulseRelay"),
            ("Relè passo-passo 2NA 16 A", "PP2", "2", "Bobina 230 V AC", "ImpulseRelay"),
            ("Relè monostabile 2 scambi 16 A", "MS2", "2", "Bobina 24 V AC", "Relay"),
            ("Relè monostabile 4 scambi 10 A", "MS4", "4", "Bobina 24 V AC", "Relay"),
            ("Interruttore orario giornaliero 1 canale", "TO1", "1", "Motore 230 V AC", "TimeSwitch"),
            ("Interruttore crepuscolare 1 canale", "CR1", "1", "Sensore esterno", "TwilightSwitch")):
        row = {"Partnumber": "OS-%s" % code, "Description": name, "DeviceType": "Contactor", "Manufacturer": "Ostra",
               "Family": "Ostra RM", "Image": image, "Prefix": "K", "NumberOfPoles": contacts + "P",
               "RatedCurrent": "10" if code == "MS4" else "16", "RatedVoltage": "230", "Actuator": actuator,
               "Price": price(21 + int(contacts) * 4.5),
               "DiscountGroup": "CTR", "UnitPerPack": "1"}
        current = 10 if code == "MS4" else 16
        row.update(losses(1.0 + int(contacts) * 0.4, 0.02 * current))
        row.update(derating(current, 40, 0.0075))
        row.update(modular(1 if int(contacts) < 4 else 2))
        rows.append(row)


def terminals(book):
    rows = book.sheet("Morsetti", ["NumberOfPoles", "SizeOfCores", "RatedCurrent", "RatedVoltage", "Color",
                                   "NumberOfConnections"] + LOSS_KEYS)
    for kind, code, colour, section, width, current in (
            ("passante", "P", "Grigio", 2.5, 5.2, 24), ("passante", "P", "Grigio", 4, 6.2, 32),
            ("passante", "P", "Grigio", 6, 8.2, 41), ("passante", "P", "Grigio", 10, 10.2, 57),
            ("passante", "P", "Grigio", 16, 12.2, 76), ("di neutro", "N", "Blu", 2.5, 5.2, 24),
            ("di neutro", "N", "Blu", 4, 6.2, 32), ("di neutro", "N", "Blu", 10, 10.2, 57),
            ("di terra", "PE", "Giallo-verde", 2.5, 5.2, 0), ("di terra", "PE", "Giallo-verde", 4, 6.2, 0),
            ("di terra", "PE", "Giallo-verde", 10, 10.2, 0), ("di terra", "PE", "Giallo-verde", 16, 12.2, 0)):
        row = {"Partnumber": "KV-T%s%s" % (code, ("%g" % section).replace(".", "")),
               "Description": "Morsetto %s %g mm²" % (kind, section), "DeviceType": "Terminal", "Manufacturer": "KV",
               "Family": "KV Morsetti a vite", "Image": "TerminalEarth" if code == "PE" else "Terminal",
               "Prefix": "X", "SizeOfCores": "%g" % section, "RatedCurrent": str(current) if current else "",
               "RatedVoltage": "800", "Color": colour, "NumberOfConnections": "2",
               "Price": price(0.55 + section * 0.06 + (0.5 if code == "PE" else 0)), "DiscountGroup": "TRM",
               "UnitPerPack": "50"}
        if current:
            # A feed-through clamp is one pole of the circuit it passes on.
            row["NumberOfPoles"] = "1P"
            row.update(losses(0.0, 0.01 * current))
            row.update(derating(current, 40, 0.004))
        row.update({"Width": mm(width), "Height": "47.00", "Depth": "42.00", "InnerWidth": mm(width),
                    "InnerHeight": "45.00", "FrontPlateType": "DIN"})
        rows.append(row)
    for code, name, width in (("EP", "Piastrina di chiusura", 1.5), ("EB", "Morsetto di blocco finale", 9.5)):
        row = {"Partnumber": "KV-%s" % code, "Description": name, "DeviceType": "EndTerminal", "Manufacturer": "KV",
               "Family": "KV Morsetti a vite", "Image": "EndTerminal", "Prefix": "X",
               "Price": price(0.35 if code == "EP" else 0.9), "DiscountGroup": "TRM", "UnitPerPack": "50"}
        row.update({"Width": mm(width), "Height": "47.00", "Depth": "42.00", "InnerWidth": mm(width),
                    "InnerHeight": "45.00", "FrontPlateType": "DIN"})
        rows.append(row)


CABINETS = [  # code, modules per row, rows, width, height, depth, inner width, inner height
    ("S", 24, 3, 600.0, 650.0, 250.0, 420.0, 450.0),
    ("M", 24, 6, 600.0, 1000.0, 250.0, 420.0, 900.0),
    ("L", 36, 8, 800.0, 1400.0, 300.0, 630.0, 1200.0),
    ("XL", 36, 12, 800.0, 2000.0, 400.0, 630.0, 1800.0),
]
# The bay left of the plates that the wiring duct takes: the cabinet's inner area is this much
# wider than its plates, which are fixed half of it in from the inner edge.
DUCT_BAY = 80.0
# What every cabinet and every plate brings along when it is chosen.
CABINET_REQUIRED = ["MR-KF", "MR-KT"]
PLATE_SCREWS = "MR-VP"


# What a wall cabinet may take besides the parts it requires, and the free accessories of a panel
# that no part brings along (the cabinet view offers them apart).
CABINET_GROUP = "MR-QP"
CABINET_ACCESSORIES = [  # part number, description, kind, group filter, price, pack
    ("MR-SK", "Serratura a chiave per porta QP", "PanelAccessory", "Chiusure", 11.5, "1"),
    ("MR-SM", "Maniglia con serratura a cilindro per quadri QP", "PanelAccessory", "Chiusure", 18.9, "1"),
    ("MR-FP", "Flangia passacavi con membrana per quadri QP", "PanelAccessory", "Ingresso cavi", 9.8, "1"),
    ("MR-TS", "Tasca portaschemi A4 per porta QP", "PanelAccessory", "Documentazione", 4.6, "1"),
    ("MR-CF1", "Copriforo 1 modulo per pannelli finestrati (10 pezzi)", "OrphanPanelAccessory", "Finitura",
     3.2, "10"),
    ("MR-CF5", "Copriforo frazionabile 5 moduli (10 pezzi)", "OrphanPanelAccessory", "Finitura", 5.9, "10"),
    ("KV-FC200", "Fascette di cablaggio 200×3,6 mm (100 pezzi)", "OrphanPanelAccessory", "Cablaggio", 2.9, "100"),
    ("KV-PC20", "Pressacavo M20 IP68 in poliammide", "OrphanPanelAccessory", "Cablaggio", 0.85, "10"),
    ("KV-CG10", "Capicorda a tubetto preisolati 1,5 mm² (100 pezzi)", "OrphanPanelAccessory", "Cablaggio",
     2.4, "100"),
    ("KV-ES01", "Etichette di siglatura per morsetti e conduttori (foglio)", "OrphanPanelAccessory",
     "Siglatura", 3.6, "1"),
]


# The temperature rises inside a cabinet the panel settings offer, in K.
CABINET_RISES = range(10, 45, 5)
# Heat given off by painted sheet steel in still air, W per m² and K.
STEEL_DISSIPATION = 5.5


def dissipation(width, height, depth):
    """The power loss a wall cabinet gives off at each rise of its inside above the ambient, in W,
    by the rise: its front, sides, top and bottom radiate, its back is against the wall. Keyed
    as the derating table of a device, which the power loss reads it as."""
    area = (width * height + 2 * (width + height) * depth) / 1e6
    return {"OperatingRatedCurrent%d" % rise: "%.2f" % (STEEL_DISSIPATION * area * rise) for rise in CABINET_RISES}


def cabinet_parts(book):
    rows = book.sheet("Quadri", ["CabinetType", "NumberOfRows", "InnerOffsetX", "InnerOffsetY", "Material", "Color",
                                 "DegreeOfProtection"] + ["OperatingRatedCurrent%d" % rise for rise in CABINET_RISES]
                      + ["RequiredPartnumbers", "AdditiveGroupIDs"])
    for code, modules, rowcount, width, height, depth, inner_width, inner_height in CABINETS:
        row = {"Partnumber": "MR-Q%s" % code,
                     "Description": "Quadro da parete %d moduli (%d×%d) %g×%g×%g mm"
                                    % (modules * rowcount, rowcount, modules, width, height, depth),
                     "DeviceType": "Cabinet", "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                     "Image": "Cabinet%s" % code, "Prefix": "A", "CabinetType": "QP-%s" % code,
                     "NumberOfRows": str(rowcount), "Width": mm(width), "Height": mm(height), "Depth": mm(depth),
                     "InnerWidth": mm(inner_width + DUCT_BAY), "InnerHeight": mm(inner_height),
                     # The plates are centred in the enclosure, the duct's bay left of them.
                     "InnerOffsetX": mm((width - inner_width - DUCT_BAY) / 2),
                     "InnerOffsetY": mm((height - inner_height) / 2),
                     "Material": "Lamiera d'acciaio",
                     "Color": "RAL 9016", "DegreeOfProtection": "IP43",
                     # No wall cabinet is ordered without its fixing kit and the earth braid of its door.
                     "RequiredPartnumbers": ";".join(CABINET_REQUIRED),
                     "AdditiveGroupIDs": CABINET_GROUP,
                     "Price": price(120 + width * height / 2200 + depth * 0.3), "DiscountGroup": "CAB",
                     "UnitPerPack": "1"}
        row.update(dissipation(width, height, depth))
        rows.append(row)
    rows = book.sheet("Pannelli", ["CabinetType", "NumberOfCutOuts", "MaximumEquipments", "FrontplateDefault",
                                   "InnerOffsetX", "InnerOffsetY", "BackPlateOffsetX", "BackPlateOffsetY",
                                   "InnerWidth1", "FrontPlateFixX", "RequiredPartnumbers"])
    for code, modules, rowcount, width, height, depth, inner_width, inner_height in CABINETS:
        for plate_height in (150, 200, 300):
            rows.append({"Partnumber": "MR-P%s-D%d" % (code, plate_height),
                         "Description": "Pannello finestrato per apparecchi modulari %d moduli H %d mm"
                                        % (modules, plate_height),
                         "DeviceType": "FrontPlate", "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                         "Image": "FrontPlateDin", "CabinetType": "QP-%s" % code, "FrontPlateType": "DIN",
                         "NumberOfCutOuts": "1", "MaximumEquipments": "0",
                         "FrontplateDefault": "On" if plate_height == 150 else "Off",
                         # The rail the modules clip onto comes with the plate that shows them.
                         "FrontPlateFixX": mm(DUCT_BAY / 2),
                         "RequiredPartnumbers": "MR-G%s;%s" % (code, PLATE_SCREWS),
                         "Width": mm(inner_width), "Height": mm(plate_height), "Depth": "20.00",
                         "InnerWidth": mm(modules * MODULE), "InnerHeight": "45.00",
                         # One row of modules across the middle of the plate, its rail centred
                         # behind the row.
                         "InnerOffsetX": mm((inner_width - modules * MODULE) / 2), "InnerOffsetY": mm(plate_height / 2),
                         "BackPlateOffsetX": mm(DUCT_BAY / 2), "BackPlateOffsetY": mm((plate_height - RAIL_HEIGHT) / 2),
                         "Price": price(18 + modules * 0.6 + plate_height * 0.04), "DiscountGroup": "CAB",
                         "UnitPerPack": "1"})
        for plate_height in (50, 100, 150, 200, 300):
            rows.append({"Partnumber": "MR-P%s-C%d" % (code, plate_height),
                         "Description": "Pannello cieco H %d mm" % plate_height, "DeviceType": "FrontPlate",
                         "Manufacturer": "Mirelli", "Family": "Mirelli QP", "Image": "FrontPlateBlank",
                         "CabinetType": "QP-%s" % code, "FrontPlateType": "Full", "NumberOfCutOuts": "0",
                         "FrontplateDefault": "On" if plate_height == 150 else "Off",
                         "FrontPlateFixX": mm(DUCT_BAY / 2), "RequiredPartnumbers": PLATE_SCREWS,
                         "Width": mm(inner_width), "Height": mm(plate_height), "Depth": "20.00",
                         "Price": price(9 + plate_height * 0.05), "DiscountGroup": "CAB", "UnitPerPack": "1"})
    rows = book.sheet("Accessori", ["CabinetType", "Length", "Material", "RatedCurrent", "NumberOfPoles",
                                    "SizeOfCores"])
    for code, modules, rowcount, width, height, depth, inner_width, inner_height in CABINETS:
        rows.append({"Partnumber": "MR-G%s" % code, "Description": "Guida DIN 35×7,5 per quadro QP-%s" % code,
                     "DeviceType": "Rail", "Manufacturer": "Mirelli", "Family": "Mirelli QP", "Image": "Rail",
                     "CabinetType": "QP-%s" % code, "Length": mm(inner_width), "Width": mm(inner_width),
                     "Height": mm(RAIL_HEIGHT), "Depth": "7.50", "Price": price(3 + inner_width * 0.006),
                     "DiscountGroup": "CAB", "UnitPerPack": "1"})
        rows.append({"Partnumber": "MR-A%s" % code, "Description": "Porta trasparente per quadro QP-%s" % code,
                     "DeviceType": "Door", "Manufacturer": "Mirelli", "Family": "Mirelli QP", "Image": "Door",
                     "CabinetType": "QP-%s" % code, "Material": "Vetro temprato", "Width": mm(width),
                     "Height": mm(height), "Depth": "25.00", "Price": price(60 + width * height / 9000),
                     "DiscountGroup": "CAB", "UnitPerPack": "1"})
        rows.append({"Partnumber": "MR-V%s" % code, "Description": "Canalina laterale 40×60 per quadro QP-%s" % code,
                     "DeviceType": "CableDuctInternal", "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                     "Image": "CableDuct", "CabinetType": "QP-%s" % code, "Length": mm(inner_height),
                     "Width": "40.00", "Height": mm(inner_height), "Depth": "60.00",
                     "Price": price(4 + inner_height * 0.008), "DiscountGroup": "CAB", "UnitPerPack": "1"})
        rows.append({"Partnumber": "MR-E%s" % code, "Description": "Canalina esterna 60×60 per quadro QP-%s" % code,
                     "DeviceType": "CableDuctExternal", "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                     "Image": "CableDuct", "CabinetType": "QP-%s" % code, "Length": mm(height), "Width": "60.00",
                     # As deep as its cabinet, so that a cabinet replaced by another of its depth
                     # keeps a matching duct.
                     "Height": mm(height), "Depth": mm(depth), "Price": price(6 + height * 0.009),
                     "DiscountGroup": "CAB", "UnitPerPack": "1"})
        if height >= 1400:
            # A tall cabinet takes the cables of a whole floor: a wider duct fits it too.
            rows.append({"Partnumber": "MR-F%s" % code,
                         "Description": "Canalina esterna 80×80 per quadro QP-%s" % code,
                         "DeviceType": "CableDuctExternal", "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                         "Image": "CableDuct", "CabinetType": "QP-%s" % code, "Length": mm(height),
                         "Width": "80.00", "Height": mm(height), "Depth": mm(depth),
                         "Price": price(8 + height * 0.011), "DiscountGroup": "CAB", "UnitPerPack": "1"})
    # Comb busbars: 1P+N and 3P for the rows of modular devices, 4P for the main distribution.
    for poles, current, section in (("1P+N", 63, 10), ("3P", 63, 10), ("3P", 100, 16), ("4P", 63, 10),
                                    ("4P", 100, 16), ("4P", 125, 25)):
        rows.append({"Partnumber": "MR-B%s%03d" % (poles.replace("P", "").replace("+", ""), current),
                     "Description": "Sbarra di distribuzione %s %d A a pettine" % (poles, current),
                     "DeviceType": "Busbar", "Manufacturer": "Mirelli", "Family": "Mirelli QP", "Image": "Busbar",
                     "NumberOfPoles": poles, "RatedCurrent": str(current), "SizeOfCores": str(section),
                     "Width": mm(12 * MODULE * 2), "Height": "30.00", "Depth": "15.00",
                     "Price": price(14 + current * 0.2), "DiscountGroup": "CAB", "UnitPerPack": "1"})
    rows.append({"Partnumber": "MR-BS", "Description": "Supporto isolante per sbarre", "DeviceType": "BusbarSupport",
                 "Manufacturer": "Mirelli", "Family": "Mirelli QP", "Image": "BusbarSupport", "Width": "30.00",
                 "Height": "60.00", "Depth": "40.00", "Price": price(3.5), "DiscountGroup": "CAB", "UnitPerPack": "2"})
    # Accessories ride along with the part that requires them and are drawn with it: no image.
    for partnumber, description, cost, pack in (
            ("MR-KF", "Kit di fissaggio a parete per quadri QP", 6.9, "1"),
            ("MR-KT", "Treccia di terra per porta 6 mm²", 2.4, "1"),
            ("MR-VP", "Viti di fissaggio per pannelli QP (4 pezzi)", 1.1, "1")):
        rows.append({"Partnumber": partnumber, "Description": description, "DeviceType": "PanelAccessory",
                     "Manufacturer": "Mirelli", "Family": "Mirelli QP",
                     "Price": price(cost), "DiscountGroup": "CAB", "UnitPerPack": pack})
    rows = book.sheet("Accessori quadro", ["AdditiveGroupIDs", "AdditiveGroupFilter"])
    for partnumber, description, kind, group_filter, cost, pack in CABINET_ACCESSORIES:
        rows.append({"Partnumber": partnumber, "Description": description, "DeviceType": kind,
                     "Manufacturer": "Mirelli" if partnumber.startswith("MR") else "KV",
                     "Family": "Mirelli QP" if partnumber.startswith("MR") else "KV Accessori quadro",
                     "AdditiveGroupIDs": CABINET_GROUP if kind == "PanelAccessory" else "",
                     "AdditiveGroupFilter": group_filter, "Price": price(cost), "DiscountGroup": "CAB",
                     "UnitPerPack": pack})


# A socket outlet's power is the load it is planned for: a general-purpose socket 200 W, a double
# one 400 W, a Schuko socket for an appliance 1000 W until the designer enters the appliance's.
INSTALLATION = [  # code, description, group, image, prefix, power W, poles
    ("PS10", "Presa 2P+T 10 A", "SocketOutlet", "SocketOutlet", "X", 200, "2+PE"),
    ("PS16", "Presa bivalente 2P+T 10/16 A", "SocketOutlet", "SocketOutlet", "X", 200, "2+PE"),
    ("PSU", "Presa Schuko 2P+T 16 A", "SocketOutlet", "SocketOutletSchuko", "X", 1000, "2+PE"),
    ("PSD", "Presa doppia 2P+T 10/16 A", "SocketOutlet", "SocketOutletDouble", "X", 400, "2+PE"),
    ("PSI", "Presa 2P+T 16 A IP55 con coperchio", "SocketOutlet", "SocketOutletProtected", "X", 200, "2+PE"),
    ("IC1", "Interruttore unipolare 1P 16 A", "Switch", "Switch", "S", 0, "1"),
    ("IB2", "Interruttore bipolare 2P 16 A con spia", "Switch", "Switch", "S", 0, "2"),
    ("DV1", "Deviatore 1P 16 A", "Switch", "SwitchTwoWay", "S", 0, "1"),
    ("IV1", "Invertitore 1P 16 A", "Switch", "SwitchIntermediate", "S", 0, "1"),
    ("PU1", "Pulsante 1P NA 10 A", "Switch", "PushButton", "S", 0, "1"),
    ("DM1", "Dimmer 100-500 W", "Switch", "Dimmer", "S", 0, "1"),
    ("LP36", "Plafoniera LED 36 W", "Luminaire", "Luminaire", "E", 36, "1"),
    ("LP24", "Plafoniera LED 24 W IP65", "Luminaire", "LuminaireProtected", "E", 24, "1"),
    ("LI15", "Faretto LED da incasso 15 W", "Luminaire", "Downlight", "E", 15, "1"),
    ("LE03", "Lampada di emergenza 3 h 8 W", "Luminaire", "EmergencyLuminaire", "E", 8, "1"),
    ("PL01", "Punto luce a soffitto", "LightingOutlet", "LightingOutlet", "E", 0, "1"),
    ("PL02", "Punto luce a parete", "LightingOutlet", "LightingOutletWall", "E", 0, "1"),
    ("SG01", "Suoneria 230 V", "Signalling", "Bell", "H", 8, "1"),
    ("TV01", "Presa TV-SAT", "AudioVisual", "SocketTv", "X", 0, ""),
    ("RJ45", "Presa dati RJ45 cat. 6", "Communication", "SocketData", "X", 0, ""),
    ("RI01", "Rivelatore di presenza a soffitto", "Security", "PresenceDetector", "B", 2, "1"),
]


# The wiring devices that sit side by side in one flush box under one cover plate; each brings a
# box along, and a group keeps the box of its first device.
GROUPABLE = ("SocketOutlet", "Switch", "AudioVisual", "Communication")
FLUSH_BOX = "KV-B503"
# Each series' cover plates and supports fit its own flush devices only.
SERIES_GROUPS = {"CV": "CV-VITA", "SD": "SD-LINEA"}
SERIES_ACCESSORIES = [  # suffix, description (of the family), group filter, colour, price
    ("PL3B", "Placca 3 moduli in tecnopolimero bianco %s", "Placche", "Bianco", 2.9),
    ("PL3A", "Placca 3 moduli in tecnopolimero antracite %s", "Placche", "Antracite", 3.4),
    ("PL3V", "Placca 3 moduli in vetro bianco %s", "Placche", "Bianco", 14.5),
    ("SP3", "Supporto 3 moduli con viti per scatola 503 %s", "Supporti", "", 0.95),
    ("CM1", "Copriforo 1 modulo %s", "Coprifori", "Bianco", 0.6),
]
# What a cable is joined and finished with on site, whoever made the cable.
CABLE_GROUP = "KV-GIUNZ"
INSTALLATION_ACCESSORIES = [  # part number, description, kind, group filter, price, pack
    ("KV-ML3", "Morsetto a leva 3 conduttori 0,2-4 mm² (50 pezzi)", "InstallationAccessory", "Giunzioni", 9.5,
     "50"),
    ("KV-ML5", "Morsetto a leva 5 conduttori 0,2-4 mm² (25 pezzi)", "InstallationAccessory", "Giunzioni", 8.9,
     "25"),
    ("KV-NI19", "Nastro isolante in PVC 19 mm × 25 m", "InstallationAccessory", "Isolamento", 1.7, "1"),
    ("KV-TS6", "Tassello in nylon 6 mm con vite (100 pezzi)", "OrphanInstallationAccessory", "Fissaggio", 4.2, "100"),
    ("KV-CL20", "Collare di fissaggio per tubo Ø20 mm (50 pezzi)", "OrphanInstallationAccessory", "Fissaggio", 5.5,
     "50"),
    ("KV-CT20", "Curva per tubo rigido Ø20 mm", "OrphanInstallationAccessory", "Tubazioni", 0.45, "10"),
]


def installation_devices(book):
    rows = book.sheet("Apparecchi", ["NumberOfPoles", "RatedVoltage", "RatedCurrent", "Power", "Color", "Groupable",
                                     "RequiredPartnumbers", "AdditiveGroupIDs"])
    for maker, code, family, factor in (("Corvel", "CV", "Corvel Vita", 1.0), ("Sandor", "SD", "Sandor Linea", 1.12)):
        for device, description, group, image, prefix, power, poles in INSTALLATION:
            if maker == "Sandor" and group in ("Luminaire", "LightingOutlet"):
                continue
            rows.append({"Partnumber": "%s-%s" % (code, device), "Description": description,
                         "DeviceType": "Consumer", "DeviceGroup": group, "Manufacturer": maker, "Family": family,
                         "Image": image, "Prefix": prefix, "NumberOfPoles": poles, "RatedVoltage": "230",
                         "RatedCurrent": "16" if "16" in description else ("10" if group in ("SocketOutlet", "Switch") else ""),
                         "Power": str(power) if power else "", "Color": "Bianco",
                         "Groupable": "On" if group in GROUPABLE else "",
                         "RequiredPartnumbers": FLUSH_BOX if group in GROUPABLE else "",
                         "AdditiveGroupIDs": SERIES_GROUPS[code] if group in GROUPABLE else "",
                         "Width": "45.00" if group not in ("Luminaire",) else "300.00",
                         "Height": "45.00" if group not in ("Luminaire",) else "300.00",
                         # A lamp's wattage prices it; a socket's planned load does not.
                         "Price": price((4.5 + len(description) * 0.15
                                         + (0 if group == "SocketOutlet" else power) * 0.8) * factor),
                         "DiscountGroup": "INS", "UnitPerPack": "1"})
    rows = book.sheet("Scatole", ["DegreeOfProtection", "Color"])
    for size in ((80, 80, 40), (100, 100, 50), (150, 110, 70), (190, 140, 70)):
        rows.append({"Partnumber": "KV-J%d%d" % size[:2], "Description": "Cassetta di derivazione %d×%d×%d mm IP55" % size,
                     "DeviceType": "ConnectionPoint", "DeviceGroup": "Other", "Manufacturer": "KV", "Family": "KV Scatole",
                     "Image": "JunctionBox", "Prefix": "X", "DegreeOfProtection": "IP55", "Color": "Grigio RAL 7035",
                     "Width": mm(size[0]), "Height": mm(size[1]), "Depth": mm(size[2]),
                     "Price": price(1.8 + size[0] * size[1] / 4000), "DiscountGroup": "INS", "UnitPerPack": "1"})
    # Drawn with the device it holds, as the panel accessories are.
    rows.append({"Partnumber": FLUSH_BOX, "Description": "Scatola da incasso rettangolare 3 moduli (503)",
                 "DeviceType": "InstallationAccessory", "DeviceGroup": "Other", "Manufacturer": "KV",
                 "Family": "KV Scatole", "Prefix": "X", "Color": "Arancio",
                 "Width": "108.00", "Height": "70.00", "Depth": "50.00", "Price": price(0.65), "DiscountGroup": "INS",
                 "UnitPerPack": "25"})
    rows = book.sheet("Accessori", ["AdditiveGroupIDs", "AdditiveGroupFilter", "Color"])
    for maker, code, family, factor in (("Corvel", "CV", "Corvel Vita", 1.0), ("Sandor", "SD", "Sandor Linea", 1.12)):
        for suffix, description, group_filter, colour, cost in SERIES_ACCESSORIES:
            rows.append({"Partnumber": "%s-%s" % (code, suffix), "Description": description % family,
                         "DeviceType": "InstallationAccessory", "DeviceGroup": "Other", "Manufacturer": maker,
                         "Family": family, "Prefix": "X", "AdditiveGroupIDs": SERIES_GROUPS[code],
                         "AdditiveGroupFilter": group_filter, "Color": colour, "Width": "120.00", "Height": "80.00",
                         "Price": price(cost * factor), "DiscountGroup": "INS", "UnitPerPack": "1"})
    for partnumber, description, kind, group_filter, cost, pack in INSTALLATION_ACCESSORIES:
        rows.append({"Partnumber": partnumber, "Description": description, "DeviceType": kind,
                     "DeviceGroup": "Other", "Manufacturer": "KV", "Family": "KV Accessori installazione",
                     "Prefix": "X", "AdditiveGroupIDs": CABLE_GROUP if kind == "InstallationAccessory" else "",
                     "AdditiveGroupFilter": group_filter, "Width": "20.00", "Height": "20.00",
                     "Price": price(cost), "DiscountGroup": "INS", "UnitPerPack": pack})


# The building elements of a plan, and the trunking that runs along its walls. Sizes are those
# of their plan symbols (scripts/make-plans.py): Length along the element, Width across it.
BUILDING = [  # code, description, kind, image, prefix, length, width, height, price, extra
    ("MU300", "Muratura esterna in laterizio sp. 300 mm", "BuildingWall", "BuildingWall", "MU",
     1000, 300, 2700, 85.00, {"Construction": "Laterizio", "MaterialSurface": "Intonaco"}),
    ("MU100", "Tramezzo in laterizio forato sp. 100 mm", "BuildingWall", "BuildingPartition", "MU",
     1000, 100, 2700, 38.00, {"Construction": "Laterizio", "MaterialSurface": "Intonaco"}),
    ("CG125", "Parete in cartongesso doppia lastra sp. 125 mm", "BuildingWall", "BuildingPlasterboard", "MU",
     1000, 125, 2700, 45.00, {"Construction": "Cartongesso", "MaterialSurface": "Rasatura"}),
    ("FI080", "Finestra un'anta 800 mm", "BuildingWindow", "BuildingWindow", "FI",
     800, 300, 1400, 380.00, {"Material": "PVC", "Color": "Bianco"}),
    ("FI120", "Finestra due ante 1200 mm", "BuildingWindow", "BuildingWindowDouble", "FI",
     1200, 300, 1400, 520.00, {"Material": "PVC", "Color": "Bianco"}),
    ("PF140", "Portafinestra due ante 1400 mm", "BuildingWindow", "BuildingFrenchWindow", "FI",
     1400, 300, 2400, 740.00, {"Material": "Alluminio", "Color": "Grigio"}),
    ("PI080", "Porta interna a battente 800 mm", "BuildingDoor", "BuildingDoor", "PO",
     800, 100, 2100, 260.00, {"Material": "Legno", "Color": "Bianco"}),
    ("PB090", "Porta d'ingresso blindata 900 mm", "BuildingDoor", "BuildingEntranceDoor", "PO",
     900, 300, 2100, 1450.00, {"Material": "Acciaio", "Color": "Noce"}),
    ("PS080", "Porta scorrevole a scomparsa 800 mm", "BuildingDoor", "BuildingSlidingDoor", "PO",
     800, 100, 2100, 420.00, {"Material": "Legno", "Color": "Bianco"}),
]

WALL_DUCTS = [  # code, description, image, length, width, price, shape
    ("PM050", "Tubo passamuro Ø 50 mm", "WallDuctRound", 50, 50, 6.50, "Rotondo"),
    ("PM200", "Asola passamuro 200×100 mm", "WallDuctSquare", 200, 100, 18.00, "Rettangolare"),
]

CHANNEL_PIECES = [  # code, description, kind, image, length, width, height, price
    ("CN6040", "Canale battiscopa 60×40 mm, barra da 2 m", "ChannelHorizontal", "ChannelHorizontal",
     2000, 60, 40, 9.80),
    ("CV6040", "Canale verticale 60×40 mm, barra da 1 m", "ChannelVertical", "ChannelVertical", 60, 60, 1000, 11.50),
    ("AI6040", "Angolo interno per canale 60×40 mm", "ChannelInnerCorner", "ChannelInnerCorner", 120, 120, 40, 3.20),
    ("AE6040", "Angolo esterno per canale 60×40 mm", "ChannelOuterCorner", "ChannelOuterCorner", 180, 180, 40, 3.20),
    ("AP6040", "Angolo piano per canale 60×40 mm", "ChannelElbow", "ChannelElbow", 150, 150, 40, 2.90),
    ("DT6040", "Derivazione a T per canale 60×40 mm", "ChannelTee", "ChannelTee", 240, 150, 40, 3.60),
    ("TC6040", "Terminale di chiusura per canale 60×40 mm", "ChannelEndCap", "ChannelEndCap", 15, 60, 40, 0.95),
]


def plan_element(partnumber, description, kind, group, maker, family, image, prefix, size, cost, discount, **extra):
    length, width, height = size
    row = {"Partnumber": partnumber, "Description": description, "DeviceType": kind, "DeviceGroup": group,
           "Manufacturer": maker, "Family": family, "Image": image, "Prefix": prefix,
           "Length": mm(length) if length else "", "Width": mm(width), "Height": mm(height),
           "Price": price(cost), "DiscountGroup": discount, "UnitPerPack": "1"}
    row.update(extra)
    return row


def building_elements(book):
    rows = book.sheet("Edilizia", ["Length", "Scalable", "Construction", "MaterialSurface", "Material", "Color"])
    for code, description, kind, image, prefix, length, width, height, cost, extra in BUILDING:
        rows.append(plan_element("AR-" + code, description, kind, "Building", "Ardesi", "Ardesi Edilizia", image,
                                 prefix, (length, width, height), cost, "EDI", Scalable="On", **extra))
    rows = book.sheet("Passamuro", ["Length", "Scalable", "HoleType", "HoleShape"])
    for code, description, image, length, width, cost, shape in WALL_DUCTS:
        rows.append(plan_element("CV-" + code, description, "BuildingWallDuct", "Building", "Corvel", "Corvel Canali",
                                 image, "WD", (length, width, width), cost, "INS", Scalable="On",
                                 HoleType="Passante", HoleShape=shape))
    rows = book.sheet("Canali", ["Length", "ChannelType", "Color"])
    for code, description, kind, image, length, width, height, cost in CHANNEL_PIECES:
        row = plan_element("CV-" + code, description, kind, "Trunking", "Corvel", "Corvel Canali", image, "WC",
                           (length, width, height), cost, "INS", ChannelType="Canale", Color="Bianco")
        if kind == "ChannelHorizontal":
            row["UnitPerPack"] = "10"
        rows.append(row)
    rows = book.sheet("Rimandi", [])
    rows.append(plan_element("AR-RIM01", "Rimando ad altra tavola", "Reference", "Other", "Ardesi", "Ardesi Edilizia",
                             "Reference", "R", (0, 12, 8), 0, "EDI"))


CABLES = [  # type, description, cores, sections, earth
    ("FS17", "Cordina unipolare FS17 450/750 V", [1], [1.5, 2.5, 4, 6, 10, 16], False),
    ("FG16OR16", "Cavo multipolare FG16OR16 0,6/1 kV", [3, 5], [1.5, 2.5, 4, 6, 10, 16, 25], True),
    ("FG16OM16", "Cavo multipolare FG16OM16 0,6/1 kV senza alogeni", [3, 5], [1.5, 2.5, 4, 6], True),
    ("H07RN-F", "Cavo flessibile H07RN-F 450/750 V", [3, 5], [1.5, 2.5, 4], True),
    ("FROR", "Cavo multipolare FROR 450/750 V", [2, 3, 4, 5], [1, 1.5, 2.5], True),
]


def cables(book):
    rows = book.sheet("Cavi", ["CableType", "NumberOfCores", "SizeOfCores", "IncludeEarthCore", "Material",
                               "RatedVoltage", "FlexibleCores", "Length", "AdditiveAsCores", "AdditiveGroupIDs"])
    for cable_type, description, core_counts, sections, earth in CABLES:
        for cores in core_counts:
            for section in sections:
                label = ("%g" % section).replace(".", ",")
                rows.append({"Partnumber": "CV-%s-%dG%g" % (cable_type.replace("-", ""), cores, section),
                             "Description": "%s %dG%s mm²" % (description, cores, label) if earth and cores > 1
                                            else "%s %d×%s mm²" % (description, cores, label),
                             "DeviceType": "Cable", "Manufacturer": "Corvel", "Family": "Corvel Cavi",
                             "Image": "Cable", "Prefix": "W", "CableType": cable_type, "NumberOfCores": str(cores),
                             "SizeOfCores": "%g" % section, "IncludeEarthCore": "On" if earth and cores > 1 else "Off",
                             "Material": "Rame",
                             "RatedVoltage": "1000" if cable_type.startswith("FG") else "750",
                             "FlexibleCores": "On" if cable_type in ("FS17", "H07RN-F", "FROR") else "Off",
                             "Length": "1", "AdditiveGroupIDs": CABLE_GROUP,
                             "Price": price(0.12 + cores * section * 0.11), "DiscountGroup": "CAV",
                             "UnitPerPack": "100"})
    # A conduit is ordered with the single-core wires drawn into it: they are its additives and its
    # cores, so it has no core count or section of its own.
    rows.append({"Partnumber": "CV-TC20-FS17", "Description": "Conduttura in tubo corrugato Ø20 mm con cordine FS17",
                 "DeviceType": "Cable", "Manufacturer": "Corvel", "Family": "Corvel Cavi", "Image": "Cable",
                 "Prefix": "W", "CableType": "FS17", "RatedVoltage": "750", "FlexibleCores": "On", "Length": "1",
                 "AdditiveAsCores": "On", "Price": price(0.35), "DiscountGroup": "CAV", "UnitPerPack": "50"})


FAMILIES = [
    ("CircuitBreakers", lambda book: (circuit_breakers(book), modular_accessories(book))),
    ("ResidualCurrentDevices", residual_current_devices),
    ("SwitchDisconnectors", switch_disconnectors),
    ("Fuses", fuses),
    ("ContactorsAndRelays", contactors),
    ("Terminals", terminals),
    ("Cabinets", cabinet_parts),
    ("InstallationDevices", installation_devices),
    ("Cables", cables),
    ("BuildingElements", building_elements),
]


# The generic parts every project holds (data/Assemblies/Generics.xml), one sheet in the library
# builder's own layout: every column of every row, an empty cell where a row has no value.
GENERIC_COLUMNS = ["Partnumber", "Description", "DeviceType", "DeviceGroup", "GenericPart", "Transparent", "Prefix",
                   "Image", "NumberOfPoles", "RatedCurrent", "Width", "Height", "FrontPlateType", "CableType",
                   "NumberOfCores", "SizeOfCores", "IncludeEarthCore", "ChannelType", "ResidualCurrentProtection"]


def generic_panel_device(number, description, kind, group, prefix, poles, current, width, **extra):
    row = {"Partnumber": "#%08d" % number, "Description": description, "DeviceType": kind, "DeviceGroup": group,
           "GenericPart": "On", "Prefix": prefix, "Image": extra.pop("image", "ca-modulo"), "NumberOfPoles": poles,
           "RatedCurrent": current, "Width": mm(width), "Height": mm(90), "FrontPlateType": "DIN"}
    row.update(extra)
    return row


def generic_row(number, description, kind, group="", prefix="", image="", **extra):
    row = {"Partnumber": "#%08d" % number, "Description": description, "DeviceType": kind, "DeviceGroup": group,
           "GenericPart": "On", "Prefix": prefix, "Image": image}
    row.update(extra)
    return row


# The symbols bar offers the generics by their DeviceGroup: the panel devices by the circuit
# pages' groups, the installation devices by the plan's.
GENERICS = [
    generic_panel_device(10000001, "Interruttore automatico generico", "CircuitBreaker", "Protectives", "Q", "1P+N",
                         "16", 36),
    generic_panel_device(10000002, "Interruttore generale generico", "SwitchDisconnector", "Switches", "Q", "4P",
                         "63", 36),
    generic_panel_device(10000003, "Interruttore differenziale generico", "CircuitBreaker", "Protectives", "Q", "2P",
                         "40", 36, ResidualCurrentProtection="RCCB"),
    generic_panel_device(10000004, "Interruttore magnetotermico differenziale generico", "CircuitBreaker",
                         "Protectives", "Q", "1P+N", "16", 36, ResidualCurrentProtection="RCBO"),
    generic_panel_device(10000005, "Sezionatore con fusibili generico", "FuseDisconnector", "Fuses", "F", "1P+N",
                         "32", 36),
    generic_panel_device(10000006, "Contattore generico", "Contactor", "Contactors", "K", "2P", "25", 36),
    generic_panel_device(10000007, "Relè generico", "AuxiliaryContact", "Contactors", "K", "", "", 18),
    generic_panel_device(10000008, "Scaricatore di sovratensione generico", "SurgeProtection", "Protectives", "F", "4P",
                         "", 36),
    generic_panel_device(10000009, "Lampada di segnalazione generica", "IndicatorLamp", "Others", "H", "", "", 18),
    generic_panel_device(10000010, "Contatore di energia generico", "WattHourMeter", "Measuring", "P", "4P", "", 36),
    generic_panel_device(10000011, "Morsetto generico", "Terminal", "Others", "X", "", "", 18, image="ca-morsetto"),
    generic_panel_device(10000030, "Morsetto terminale generico", "EndTerminal", "Others", "X", "", "", 18,
                         image="ca-morsetto"),
    generic_row(10000038, "Quadro generico", "Panel", "Other", "Q", "in-quadro"),
    generic_row(10000039, "Uscita generica", "Output", "", "W", "in-uscita"),
    generic_row(10000055, "Cavo generico", "Cable", "", "W", CableType="FG16OR16", NumberOfCores="3", SizeOfCores="2.5",
                IncludeEarthCore="On"),
    generic_row(10000056, "Cavo trasparente", "Cable", "", "W", Transparent="On"),
    generic_row(10000041, "Canale generico", "ChannelHorizontal", "Trunking", image="ChannelHorizontal",
                ChannelType="Canale", Width=mm(60), Height=mm(40)),
    generic_row(10000070, "Locale", "Room", "Building", image="Room"),
    generic_row(10000057, "Categoria", "Category"),
    generic_row(10000060, "Grafica", "Graphic"),
    generic_row(10000071, "Utilizzatore generico", "Consumer", "", "E"),
    generic_row(10000072, "Presa generica 2P+T 16 A", "Consumer", "SocketOutlet", "X", "SocketOutlet",
                NumberOfPoles="2+PE", RatedCurrent="16", Width=mm(45), Height=mm(45)),
    generic_row(10000073, "Interruttore generico 1P 16 A", "Consumer", "Switch", "S", "Switch", NumberOfPoles="1",
                RatedCurrent="16", Width=mm(45), Height=mm(45)),
    generic_row(10000074, "Deviatore generico 1P 16 A", "Consumer", "Switch", "S", "SwitchTwoWay", NumberOfPoles="1",
                RatedCurrent="16", Width=mm(45), Height=mm(45)),
    generic_row(10000075, "Apparecchio illuminante generico", "Consumer", "Luminaire", "E", "Luminaire",
                NumberOfPoles="1", Width=mm(300), Height=mm(300)),
    generic_row(10000076, "Punto luce generico a soffitto", "Consumer", "LightingOutlet", "E", "LightingOutlet",
                NumberOfPoles="1", Width=mm(45), Height=mm(45)),
    generic_row(10000077, "Punto luce generico a parete", "Consumer", "LightingOutlet", "E", "LightingOutletWall",
                NumberOfPoles="1", Width=mm(45), Height=mm(45)),
    generic_row(10000078, "Suoneria generica", "Consumer", "Signalling", "H", "Bell", NumberOfPoles="1",
                Width=mm(45), Height=mm(45)),
    generic_row(10000079, "Presa TV generica", "Consumer", "AudioVisual", "X", "SocketTv", Width=mm(45),
                Height=mm(45)),
    generic_row(10000080, "Presa dati generica", "Consumer", "Communication", "X", "SocketData", Width=mm(45),
                Height=mm(45)),
    generic_row(10000081, "Rivelatore generico", "Consumer", "Security", "B", "PresenceDetector", NumberOfPoles="1",
                Width=mm(45), Height=mm(45)),
    generic_row(10000082, "Cassetta di derivazione generica", "ConnectionPoint", "Other", "X", "JunctionBox",
                Width=mm(100), Height=mm(100)),
]


def generics_xml(rows):
    def cells(values):
        return "".join('<Cell><Data ss:Type="String">%s</Data></Cell>' % escape(v) if v else "<Cell/>" for v in values)
    out = WORKBOOK_HEAD + [
           ' <Worksheet ss:Name="Generici">',
           ' <Table>',
           '  <Row>' + cells(GENERIC_COLUMNS) + '</Row>']
    for row in rows:
        out.append('  <Row>' + cells([row.get(key, "") for key in GENERIC_COLUMNS]) + '</Row>')
    out += [' </Table>', ' </Worksheet>', '</Workbook>']
    return "\n".join(out) + "\n"


def price_list(books):
    out = Workbook("Prices")
    rows = out.sheet("Prezzi", [])
    # The list takes the first two columns only: part number, then the net unit price.
    for book in books:
        for record in book.records():
            if record.get("DiscountGroup") in ("CAB", "CTR"):
                rows.append({"Partnumber": record["Partnumber"], "Description": price(float(record["Price"]) * 0.82)})
    discounts = out.sheet("Sconti", [])
    for group, percent in (("MCB", 35), ("RCD", 30), ("SWD", 25), ("FUS", 20), ("TRM", 40), ("INS", 28), ("CAV", 15),
                           ("EDI", 10)):
        discounts.append({"Partnumber": group, "Description": str(percent)})
    # Plain two-column sheets, with header names of their own.
    out.sheets = [(title, ["Partnumber", "Price"] if title == "Prezzi" else ["DiscountGroup", "Discount"],
                   [{"Partnumber": row["Partnumber"], "Price": row["Description"]} if title == "Prezzi"
                    else {"DiscountGroup": row["Partnumber"], "Discount": row["Description"]} for row in rows_])
                  for title, _, rows_ in out.sheets]
    return out


def front_drawing_sizes(data):
    """The width and height, in mm, of each bundled front drawing, by its name."""
    folder = os.path.join(data, "Symbols", "CabinetDrawings")
    sizes = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as file:
            text = file.read()
        points = [tuple(float(v) for v in m.split(","))
                  for m in re.findall(r"<(?:Point|Start|End)>([^<]*)<", text)]
        if points:
            sizes[name[:-4]] = (max(x for x, _ in points), max(y for _, y in points))
    return sizes


def name_front_drawings(books, sizes):
    """A modular device whose bundled front drawing has its own size is drawn from that drawing
    in the cabinet pages: its Image names the drawing file. Others keep the plain name and are
    drawn as a box from their dimensions, since a drawing of another size would misplace them.
    Plates stay boxes too: the plate drawing's cut-out is narrower than the catalog's."""
    for book in books:
        for record in book.records():
            size = sizes.get(record.get("Image", ""))
            if size is None or record.get("FrontPlateType") != "DIN" or record.get("DeviceType") == "FrontPlate":
                continue
            if (mm(size[0]), mm(size[1])) == (record.get("Width"), record.get("Height")):
                record["Image"] += ".dwg"


# The pictures the parts database shows beside its filters, one for each kind of part it lists:
# modular devices on their rail, a wall cabinet, a flush cover plate. Plain shapes, since the
# program's SVG reader draws no text; 200 x 200 units, lit from the top left.
def svg(shapes):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">\n'
            '<defs>\n'
            '<linearGradient id="body" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#dfe2e6"/></linearGradient>\n'
            '<linearGradient id="metal" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e4e7ea"/>'
            '<stop offset="0.5" stop-color="#a9b0b8"/><stop offset="1" stop-color="#7d858e"/></linearGradient>\n'
            '<linearGradient id="glass" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#cfe3ef"/>'
            '<stop offset="1" stop-color="#7fa6bf"/></linearGradient>\n'
            '</defs>\n'
            '<rect x="4" y="4" width="192" height="192" rx="10" fill="#f3f5f7" stroke="#c9ced4"/>\n'
            + "".join(shape + "\n" for shape in shapes) + '</svg>\n')


def rect(x, y, w, h, fill, stroke="none", rx=0, width=1, opacity=None):
    extra = ' opacity="%g"' % opacity if opacity is not None else ""
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="%g"%s/>'
            % (x, y, w, h, rx, fill, stroke, width, extra))


def circle(x, y, r, fill, stroke="none", width=1):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>' % (x, y, r, fill, stroke, width)


def line(x1, y1, x2, y2, stroke, width=1):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>' % (x1, y1, x2, y2, stroke, width)


def screw(x, y):
    return [circle(x, y, 4.2, "#c3c8ce", "#6f7780", 0.8), line(x - 3, y + 2, x + 3, y - 2, "#4a5058", 1.2)]


def modular_device(x, top, modules, lever, face):
    """One modular device on the rail, 28 units a module: terminals top and bottom, the raised
    front with its lever, and what its face carries (a curve window, a test button, a coil lamp)."""
    width = 28 * modules
    shapes = [rect(x + 2, top + 3, width, 136, "#b9bec4", rx=4),
              rect(x, top, width, 136, "url(#body)", "#8d949c", rx=4),
              rect(x + 4, top + 38, width - 8, 60, "#ffffff", "#a7adb4", rx=3)]
    for k in range(modules):
        shapes += screw(x + 14 + 28 * k, top + 16) + screw(x + 14 + 28 * k, top + 120)
    centre = x + width / 2
    # The lever stands up: the device is on, its green mark shows.
    shapes += [rect(centre - 9, top + 44, 18, 26, lever, "#202326", rx=3),
               rect(centre - 6, top + 47, 12, 5, "#2e9d4f", rx=1)]
    if face == "curve":
        shapes += [rect(centre - 12, top + 78, 24, 12, "#eef1f4", "#8d949c", rx=2),
                   line(centre - 8, top + 84, centre + 8, top + 84, "#1f5fa8", 2.2)]
    elif face == "test":
        shapes += [circle(centre + 12, top + 84, 5, "#f2c230", "#8a6d10", 0.8),
                   rect(centre - 18, top + 80, 18, 8, "#1f5fa8", rx=1.5)]
    elif face == "coil":
        shapes += [rect(centre - 8, top + 78, 16, 14, "#dbe6f2", "#6f7f92", rx=2),
                   circle(centre, top + 85, 3.2, "#7fc97f", "#3b7a3b", 0.6)]
    return shapes


def picture_modular_devices():
    top = 32
    shapes = [rect(12, 94, 176, 14, "url(#metal)", "#6f7780", rx=1),
              line(12, 98, 188, 98, "#eef0f2", 1), line(12, 104, 188, 104, "#6f7780", 1)]
    for slot in range(16, 188, 12):
        shapes.append(rect(slot, 99, 6, 3.5, "#6f7780", rx=1.5))
    shapes += modular_device(26, top, 2, "#3c4043", "curve")
    shapes += modular_device(86, top, 2, "#3c4043", "test")
    shapes += modular_device(146, top, 1, "#55606b", "coil")
    return svg(shapes)


def picture_cabinets():
    shapes = [rect(43, 17, 124, 176, "#c2c6cb", rx=6),
              rect(38, 12, 124, 176, "url(#body)", "#8d949c", rx=6, width=1.2),
              rect(46, 20, 108, 160, "#e9ebee", "#a7adb4", rx=3)]
    # Three rows of modular devices behind their front plates' windows.
    for row in range(3):
        y = 32 + row * 50
        shapes += [rect(52, y, 96, 40, "#f7f8f9", "#9aa1a8", rx=2),
                   rect(56, y + 10, 88, 20, "#4b5259", rx=1)]
        for k in range(8):
            x = 57 + k * 11
            shapes += [rect(x, y + 11, 10, 18, "#fbfbfb", "#9aa1a8", rx=1),
                       rect(x + 3, y + 15, 4, 7, "#3c4043" if (k + row) % 3 else "#1f5fa8", rx=1)]
    # The smoked door over it all, its handle on the right, its hinges on the left.
    shapes += [rect(46, 20, 108, 160, "url(#glass)", "#5f7f94", rx=3, opacity=0.38),
               '<polygon points="52,24 88,24 60,176 52,176" fill="#ffffff" fill-opacity="0.28"/>',
               rect(146, 88, 6, 26, "#3c4043", "#202326", rx=2),
               rect(36, 40, 4, 16, "#7d858e", rx=1), rect(36, 144, 4, 16, "#7d858e", rx=1)]
    return svg(shapes)


def picture_installation_devices():
    shapes = [rect(20, 53, 168, 104, "#c2c6cb", rx=16),
              rect(16, 48, 168, 104, "url(#body)", "#8d949c", rx=16, width=1.2),
              rect(30, 62, 140, 76, "#e6e8eb", "#a7adb4", rx=4)]
    # Three modules: a rocker switch, an Italian 10/16 A socket, a data socket.
    shapes += [rect(34, 66, 42, 68, "#fbfbfb", "#9aa1a8", rx=3),
               rect(40, 72, 30, 56, "url(#body)", "#8d949c", rx=3),
               line(44, 100, 66, 100, "#b9bec4", 1), rect(52, 78, 6, 3, "#f2a33a", rx=1)]
    shapes += [rect(80, 66, 42, 68, "#fbfbfb", "#9aa1a8", rx=3),
               circle(101, 100, 17, "#f1f2f4", "#8d949c", 1),
               rect(99.5, 84, 3, 9, "#2f3338", rx=1.5), rect(99.5, 96, 3, 8, "#2f3338", rx=1.5),
               rect(99.5, 107, 3, 9, "#2f3338", rx=1.5)]
    shapes += [rect(126, 66, 40, 68, "#fbfbfb", "#9aa1a8", rx=3),
               rect(134, 86, 24, 24, "#eef1f4", "#8d949c", rx=2),
               '<polygon points="138,92 154,92 154,104 150,104 150,107 142,107 142,104 138,104" fill="#2f3338"/>']
    return svg(shapes)


PICTURES = [("ModularDevices", picture_modular_devices), ("Cabinets", picture_cabinets),
            ("InstallationDevices", picture_installation_devices)]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    books = []
    for name, fill in FAMILIES:
        book = Workbook(name)
        fill(book)
        books.append(book)
    name_front_drawings(books, front_drawing_sizes(data))
    for book in books:
        write(os.path.join(data, "Databases", book.name + ".xml"), book.xml())
    write(os.path.join(data, "Settings", "Prices.xml"), price_list(books).xml())
    write(os.path.join(data, "Assemblies", "Generics.xml"), generics_xml(GENERICS))
    # The pictures are built into the program: they go beside the data folder's sources.
    for name, draw in PICTURES:
        write(os.path.join(data, "..", "resources", "icons", "catalog", name + ".svg"), draw())
    print("%d parts in %d workbooks" % (sum(len(list(b.records())) for b in books), len(books)))


if __name__ == "__main__":
    main()
