// The records a level's wave list is made of.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One kind of enemy in a wave: which template, how many copies and how they are paced.
struct EnemySpawn {
    float wait = 3.0f;
    Ref<GameObject> enemy;
    int numberEnemy = 5;
    float rate = 1.0f;

    static void Declare(TypeBuilder<EnemySpawn>& b) {
        b.field("wait", &EnemySpawn::wait);
        b.field("enemy", &EnemySpawn::enemy);
        b.field("numberEnemy", &EnemySpawn::numberEnemy);
        b.field("rate", &EnemySpawn::rate);
    }
};

// A wave: its entries, played in order after a pause.
struct EnemyWave {
    float wait = 3.0f;
    std::vector<EnemySpawn> enemySpawns;

    static void Declare(TypeBuilder<EnemyWave>& b) {
        b.field("wait", &EnemyWave::wait);
        b.field("enemySpawns", &EnemyWave::enemySpawns);
    }
};

}  // namespace vd
