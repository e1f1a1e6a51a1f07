#pragma once

#include <memory>
#include <string>

#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "platform/Text.h"

// A catalog as large as a maker's full range, written straight into PartsCatalogMap: of every ten
// parts six circuit breakers, one contactor, one socket outlet, one cabinet and one auxiliary
// contact, made by four makers in turn. Part numbers "GC-00000" on; part i is rated
// 6 + (i / 10) % 58 A (breakers write "16 A" and "16.0" in turn), and the contactors of parts 0 to
// 2999, 300 of them, are of "lotto L0".
inline constexpr int kGeneratedCatalogParts = 20000;

inline const char* GeneratedCatalogMaker(int i)
{
    static const char* const makers[] = {"Corvel", "Bramante", "Ostara", "Velia"};
    return makers[(i / 10) % 4];
}

inline void AddGeneratedCatalog(int parts = kGeneratedCatalogParts)
{
    for (int i = 0; i < parts; ++i) {
        auto record = std::make_unique<CVoEquipment>();
        const std::string partnumber = Format("GC-%05d", i);
        record->SetPartnumber(partnumber);
        record->SetProperty("Manufacturer", GeneratedCatalogMaker(i));
        record->SetProperty("Family", std::string(GeneratedCatalogMaker(i)) + " M" + std::to_string(i % 3));
        const int current = 6 + (i / 10) % 58;
        const int poles = 1 + (i / 580) % 4;
        switch (i % 10) {
        case 6:
            record->SetProperty("DeviceType", "Contactor");
            record->SetProperty("Description",
                                Format("Contattore %dP %d A bobina 230 V lotto L%d", poles, current, i / 3000));
            record->SetProperty("RatedCurrent", Format("%d", current));
            record->SetProperty("AdditiveGroupIDs", "AUX");
            break;
        case 7:
            record->SetProperty("DeviceType", "Consumer");
            record->SetProperty("DeviceGroup", "SocketOutlet");
            record->SetProperty("Description", Format("Presa schuko %d A serie %d", current, i % 7));
            record->SetProperty("Image", "SocketOutlet");
            break;
        case 8:
            record->SetProperty("DeviceType", "Cabinet");
            record->SetProperty("Description", Format("Quadro da parete %d moduli", 12 * poles));
            record->SetProperty("Width", Format("%d", 300 + 50 * (i % 7)));
            record->SetProperty("Height", Format("%d", 400 + 100 * (i % 5)));
            record->SetProperty("Depth", "150");
            break;
        case 9:
            record->SetProperty("DeviceType", "AuxiliaryContact");
            record->SetProperty("Description", "Contatto ausiliario 1NO+1NC");
            record->SetProperty("AdditiveGroupIDs", "AUX");
            record->SetProperty("AdditiveGroupFilter", "Contatti ausiliari");
            break;
        default:
            record->SetProperty("DeviceType", "CircuitBreaker");
            record->SetProperty("Description", Format("Interruttore magnetotermico %dP C%d 6 kA", poles, current));
            record->SetProperty("RatedCurrent", i % 2 == 0 ? Format("%d A", current) : Format("%d.0", current));
            record->SetProperty("NumberOfPoles", Format("%d", poles));
            record->SetProperty("BreakingCapacity", "6");
            record->SetProperty("AdditiveGroupIDs", "AUX");
            break;
        }
        PartsCatalogMap[partnumber] = std::move(record);
    }
}
