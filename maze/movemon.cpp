#include "maze/board.h"

namespace maze {

namespace {

// The spot above the pen door: where monsters come out and eyes head for.
constexpr int32 door_x = cellcoord(10);
constexpr int32 door_y = cellcoord(9);
constexpr int32 home_distance = 8;  // eyes this close on both axes are home

// Leaving the pen: up the middle column, fast from row 11 down, out three
// pixels below the spot above the door.
constexpr int32 pen_column = cellcoord(10);
constexpr int32 climb_fast_from = cellcoord(11);
constexpr int32 out_of_pen_below = door_y + 3;

// The slow zones at both ends of the tunnel: left of column 3, right of column 17.
constexpr int32 tunnel_y = cellcoord(tunnel_row);
constexpr int32 slow_left_of = cellcoord(3);
constexpr int32 slow_right_of = cellcoord(17);
constexpr int32 tunnel_budget = 4;

constexpr int32 phase_ticks = 50;  // roaming and chasing take turns
constexpr int32 flash_from = 35;   // frightened monsters flash from this many ticks left
constexpr int32 turn_cost = 2;     // pixels a steering monster loses to a turn

constexpr int32 eyes_speed = 16;
constexpr int32 penned_speed = 4;
constexpr int32 sideways_speed = 4;
constexpr int32 climb_fast_speed = 8;
constexpr int32 climb_slow_speed = 2;
constexpr int32 frightened_speed = 6;
constexpr int32 hunting_speeds[monster_count] = { 9, 8, 7, 7 };  // roaming and chasing, by monster

// Where eyes that reach home are put back into the pen.
constexpr cellplace pen_places[monster_count] = {
    { 10, 11, dir_down },
    { 9, 12, dir_up },
    { 10, 12, dir_up },
    { 11, 12, dir_up },
};

// Bits of a preference code.
constexpr int pref_vertical = 1;  // the vertical axis first
constexpr int pref_down = 2;      // down rather than up
constexpr int pref_right = 4;     // right rather than left

// The order a steering monster tries the directions in, by preference code.
constexpr char preference_orders[8][4] = {
    { dir_left, dir_up, dir_down, dir_right },
    { dir_up, dir_left, dir_right, dir_down },
    { dir_left, dir_down, dir_up, dir_right },
    { dir_down, dir_left, dir_right, dir_up },
    { dir_right, dir_up, dir_down, dir_left },
    { dir_up, dir_right, dir_left, dir_down },
    { dir_right, dir_down, dir_up, dir_left },
    { dir_down, dir_right, dir_left, dir_up },
};

int towards(int32 dx, int32 dy)
{
    return (dy > 0 ? pref_down : 0) | (dx > 0 ? pref_right : 0);
}

// Monster 0, and all eyes: the larger gap first.
int prefer0(int32 dx, int32 dy)
{
    return (std::abs(dy) > std::abs(dx) ? pref_vertical : 0) | towards(dx, dy);
}

// Monster 1: the smaller gap first, unless it is closed already.
int prefer1(int32 dx, int32 dy)
{
    const bool vertical = (std::abs(dx) > std::abs(dy) && dy != 0) || dx == 0;
    return (vertical ? pref_vertical : 0) | towards(dx, dy);
}

// Monster 2: as monster 0, but in the target's column sideways and then away.
int prefer2(int32 dx, int32 dy)
{
    if (dx == 0)
        return dy < 0 ? pref_down : 0;
    return prefer0(dx, dy);
}

// Monster 3: as monster 1, but in the target's row up and then away.
int prefer3(int32 dx, int32 dy)
{
    if (dy == 0)
        return dx < 0 ? pref_vertical | pref_right : pref_vertical;
    const bool vertical = std::abs(dx) > std::abs(dy) || dx == 0;
    return (vertical ? pref_vertical : 0) | towards(dx, dy);
}

using preferencerule = int (*)(int32 dx, int32 dy);
constexpr preferencerule preference_rules[monster_count] = { prefer0, prefer1, prefer2, prefer3 };

bool inslowzone(const monster& m)
{
    return m.y == tunnel_y && (m.x < slow_left_of || m.x > slow_right_of);
}

void countfright(monster& m)
{
    if (m.blue <= 0)
        return;
    --m.blue;
    if (m.blue > 0) {
        m.look = m.blue > flash_from ? look_frightened : look_flashing;
        if (m.mode == mode_roaming || m.mode == mode_chasing)
            m.mode = mode_frightened;
    } else {
        m.look = look_normal;
        if (m.mode == mode_frightened)
            m.mode = mode_roaming;
    }
}

void comehome(monster& m, int index)
{
    m.speed = eyes_speed;
    if (std::abs(m.x - door_x) > home_distance || std::abs(m.y - door_y) > home_distance)
        return;
    m.x = cellcoord(pen_places[index].column);
    m.y = cellcoord(pen_places[index].row);
    m.dir = pen_places[index].dir;
    m.wait = 0;
    m.mode = mode_penned;
    m.look = look_normal;
}

void leavepen(monster& m)
{
    if (m.x != pen_column) {
        m.dir = m.x > pen_column ? dir_left : dir_right;
        m.speed = sideways_speed;
        return;
    }
    m.dir = dir_up;
    m.speed = m.y >= climb_fast_from ? climb_fast_speed : climb_slow_speed;
    if (m.y < out_of_pen_below) {
        m.mode = mode_roaming;
        m.wait = phase_ticks;
    }
}

void hunt(monster& m, int index)
{
    const int32 before = m.wait--;
    if (before < 0) {
        m.mode = m.mode == mode_roaming ? mode_chasing : mode_roaming;
        m.wait = phase_ticks;
        m.dir = reverse(m.dir);
    }
    m.speed = hunting_speeds[index];
}

// The three directions other than the way back, in this order; the first
// three when the direction is none of the four codes.
struct choices {
    char dir[3] {};
};

choices withoutreverse(const char (&order)[4], int8 dir)
{
    choices list {};
    int n = 0;
    for (char d : order) {
        if (d != reverse(dir) && n < 3)
            list.dir[n++] = d;
    }
    return list;
}

// The first of the choices that is open, or 0.
int8 firstopen(const choices& list, uint8 open)
{
    for (char d : list.dir) {
        if (d & open)
            return d;
    }
    return 0;
}

int8 roamchoice(int8 dir, uint8 open, randomsequence& randoms)
{
    constexpr char all[4] = { dir_up, dir_down, dir_left, dir_right };
    choices list = withoutreverse(all, dir);
    const int32 r1 = randoms.next();
    const int32 r2 = randoms.next();
    swap(&list.dir[r2 % 3], &list.dir[r1 % 3]);
    const int8 chosen = firstopen(list, open);
    return chosen != 0 ? chosen : dir;
}

int8 steerchoice(const monster& m, int index, int32 dx, int32 dy, uint8 open)
{
    const int rule = m.mode == mode_eyes ? 0 : index;
    const int code = preference_rules[rule](dx, dy);
    choices list = withoutreverse(preference_orders[code], m.dir);
    if (m.mode == mode_frightened)
        swap(&list.dir[0], &list.dir[2]);
    return firstopen(list, open);
}

// A steering monster turns only with more than the turn's cost left.
void turn(monster& m, int8 chosen, int32* budget)
{
    if (chosen == 0 || chosen == m.dir)
        return;
    if (*budget <= turn_cost) {
        *budget = 0;
        return;
    }
    *budget -= turn_cost;
    m.dir = chosen;
}

// The directions in which the monster's body box has room to move.
uint8 openings(const grid& map, const monster& m)
{
    int32 up = 0;
    int32 down = 0;
    int32 leftward = 0;
    int32 rightward = 0;
    uint8 open = 0;
    chkspc(map, m.x, m.y, &up, &down, &leftward, &rightward, &open);
    return open;
}

// Up and down the pen's column, turning back at its ends.
void pace(const grid& map, monster& m)
{
    const int32 before = m.wait--;
    if (before < 0)
        m.mode = mode_leaving;
    const uint8 open = openings(map, m);
    if (!(m.dir & open))
        m.dir = static_cast<int8>(open & (dir_up | dir_down));
    m.speed = penned_speed;
}

// Follows the mode the monster starts it in; a change of mode made here
// rules only from the budget on.
void modestep(const grid& map, monster& m, int index)
{
    switch (m.mode) {
    case mode_eyes:
        comehome(m, index);
        break;
    case mode_penned:
        pace(map, m);
        break;
    case mode_leaving:
        leavepen(m);
        break;
    case mode_roaming:
    case mode_chasing:
        hunt(m, index);
        break;
    case mode_frightened:
        m.speed = frightened_speed;
        break;
    }
}

// At a cell boundary: the way on, by the mode the mode step left.
void choose(const board& b, monster& m, int index, int32* budget, randomsequence& randoms)
{
    const uint8 open = openings(b.map, m);
    const bool tohome = m.mode <= mode_eyes;
    const int32 dx = (tohome ? door_x : b.player.x) - m.x;
    const int32 dy = (tohome ? door_y : b.player.y) - m.y;
    switch (m.mode) {
    case mode_roaming:
        m.dir = roamchoice(m.dir, open, randoms);
        break;
    case mode_eyes:
    case mode_chasing:
    case mode_frightened:
        turn(m, steerchoice(m, index, dx, dy, open), budget);
        break;
    }
}

}

void movemon(board& b, randomsequence& randoms)
{
    for (int i = 0; i < monster_count; ++i) {
        monster& m = b.mon[i];
        m.ox = m.x;
        m.oy = m.y;
        countfright(m);
        modestep(b.map, m, i);
        int32 budget = inslowzone(m) ? tunnel_budget : m.speed;
        gonextblock(&m.x, &m.y, m.dir, &budget);
        if (budget > 0) {
            choose(b, m, i, &budget, randoms);
            advance(&m.x, &m.y, m.dir, budget);
        }
        m.draw = draw_erase | draw_paint;
    }
}

void swap(char* a, char* b)
{
    const char kept = *a;
    *a = *b;
    *b = kept;
}

}
