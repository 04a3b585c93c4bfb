#pragma once

#include "rules/property/map.h"
#include "rules/property/mapplanet.h"
#include "testsupport/values.h"

#include <cstdint>
#include <memory>
#include <string>

// A planet of the kind at the map place, of the controller (0: none).
inline std::unique_ptr<MapPlanet> planet(int32_t kind, int32_t x, int32_t y, int32_t controller = 0)
{
    auto made = std::make_unique<MapPlanet>();
    made->setType(kind);
    made->setMapCoord(x, y);
    made->setPlanetController(controller);
    return made;
}

// A map of every field: planets 1 (a home world of player 1) and 3 (random),
// a two-pair gateway and a hidden one-way gateway, and two load actions.
inline std::unique_ptr<Map> makeFullMap(int32_t id, const std::string& name)
{
    auto map = std::make_unique<Map>();
    map->setID(id);
    map->setName(name);
    map->setImage("map_" + name);
    map->setText("A map for two");
    map->setFlavor("Quiet skies");
    map->setPlayers(3);
    map->setStatus(1);
    map->setTutorialMap(true);
    map->setRulesArchetypeID(100000700);
    auto home = std::make_unique<MapPlanet>();
    home->setID(11);
    home->setName("Haven");
    home->setPlanetController(1);
    home->setType(MapPlanet::kHomeWorld);
    home->setMapCoord(-40, 120);
    home->setRaceType(20021);
    map->addPlanet(1, std::move(home));
    auto random = std::make_unique<MapPlanet>();
    random->setID(13);
    random->setType(MapPlanet::kRandomKind);
    random->setHidden(true);
    map->addPlanet(3, std::move(random));
    auto lanes = std::make_unique<MapGateway>();
    lanes->setID(21);
    lanes->addPlanetPair(1, 3);
    lanes->addPlanetPair(3, 1);
    lanes->setDistanceValue(integerValue(3));
    lanes->setLaneTypeValue(integerValue(2));
    lanes->setChance(60);
    map->addGateway(std::move(lanes));
    auto oneWay = std::make_unique<MapGateway>();
    oneWay->setID(22);
    oneWay->addPlanetPair(3, 1);
    oneWay->setDistanceValue(integerValue(2));
    oneWay->setLaneTypeValue(integerValue(4));
    oneWay->setHidden(true);
    map->addGateway(std::move(oneWay));
    map->addAction(501);
    map->addAction(502);
    return map;
}
