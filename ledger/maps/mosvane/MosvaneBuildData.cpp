/*
 * Converts the layer index between the lookup tables that code reads and the flat key/value lists
 * that are saved. Encode goes from tables to lists and Decode goes back, both through one template
 * pair that serves the four kinds of record.
 */
#include "ledger/maps/mosvane/MosvaneBuildData.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace TembuPavro::Mosvane {
namespace {

// The braces fill a record by position, so a record type must declare its key before its value.
template <class Table, class Records>
void EncodeTable(const Table& table, Records& records) {
    records.clear();
    for (const auto& [key, value] : table) {
        records.push_back({key, value});
    }
}

// TryAdd refuses a key already present, so records a=1, a=2 leave a=1 and one warning; `listName`
// serves that message alone.
template <class Records, class Table>
void DecodeTable(const Records& records, Table& table, std::string_view listName) {
    table.Clear();
    for (const auto& record : records) {
        if (!table.TryAdd(record.Key, record.Value)) {
            Engine::Debug::LogWarning("MosvaneBuildData: " + std::string(listName) + " repeats the key [" +
                                      record.Key + "]; the first record is kept");
        }
    }
}

}  // namespace

void StringSceneObject::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void StringSceneObjectList::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void MosvaneBuildData::StringStringList::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

void MosvaneBuildData::StringConstructedMosvaneMapLayerInfo::Reflect(Engine::Fields& fields) {
    fields.Field("Key", Key);
    fields.Field("Value", Value);
}

// The encoded lists are left alone: until the next Encode they still hold the records of the
// previous one.
void MosvaneBuildData::ClearTables() {
    RootLayersContainers.Clear();
    EasyIdLayersIndex.Clear();
    LayersEasyIdPath.Clear();
    ConstructedLayersInfo.Clear();
}

void MosvaneBuildData::Encode() {
    EncodeTable(RootLayersContainers, RootLayersContainersEncoded);
    EncodeTable(EasyIdLayersIndex, EasyIdLayersIndexEncoded);
    EncodeTable(LayersEasyIdPath, LayersEasyIdPathsEncoded);
    EncodeTable(ConstructedLayersInfo, ConstructedLayersInfoEncoded);
}

// Table entries that were not encoded are lost here, since each table is emptied before its list
// is read.
void MosvaneBuildData::Decode() {
    DecodeTable(RootLayersContainersEncoded, RootLayersContainers, "RootLayersContainersEncoded");
    DecodeTable(EasyIdLayersIndexEncoded, EasyIdLayersIndex, "EasyIdLayersIndexEncoded");
    DecodeTable(LayersEasyIdPathsEncoded, LayersEasyIdPath, "LayersEasyIdPathsEncoded");
    DecodeTable(ConstructedLayersInfoEncoded, ConstructedLayersInfo, "ConstructedLayersInfoEncoded");
}

// Just the lists are visited, so filling them from saved fields leaves the tables as they were
// until Decode runs.
void MosvaneBuildData::Reflect(Engine::Fields& fields) {
    fields.Field("RootLayersContainersEncoded", RootLayersContainersEncoded);
    fields.Field("EasyIdLayersIndexEncoded", EasyIdLayersIndexEncoded);
    fields.Field("LayersEasyIdPathsEncoded", LayersEasyIdPathsEncoded);
    fields.Field("ConstructedLayersInfoEncoded", ConstructedLayersInfoEncoded);
}

}  // namespace TembuPavro::Mosvane
