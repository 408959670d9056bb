// The parameter offsets of the patch record, by meaning; parameter p lies at offset 7 + 2p.
#pragma once

#include "common/patchrecord.h"

// Patch name: parameters 0 to 11, one character each.
#define NAME_OFFSET PARAM_OFFSET(0)
#define NAME_LENGTH 12

// Links (k = 1 to 3): the preset number of a linked patch (-1 for none) and the link's key range.
#define LINK_COUNT 3
#define LINK_OFFSET(k) (31 + 2 * ((k) - 1))
#define KEY_RANGE_FIRST_NOTE_OFFSET 37  // the patch's own key range
#define LINK_FIRST_NOTE_OFFSET(k) (39 + 2 * ((k) - 1))
#define KEY_RANGE_LAST_NOTE_OFFSET 45
#define LINK_LAST_NOTE_OFFSET(k) (47 + 2 * ((k) - 1))

// The two sampled sources share one layout; these are Source 1's offsets, and a source offset
// (0 for Source 1, 36 for Source 2) is added to reach the source being edited.
#define SOURCE_1 0
#define SOURCE_2 36
#define SOURCE_SAMPLE_OFFSET 53  // with byte 54: low byte and bank byte, see getSamplePosition
#define SOURCE_LOOP_START_OFFSET 55
#define SOURCE_TRANSPOSE_OFFSET 57
#define SOURCE_DETUNE_OFFSET 59
#define SOURCE_VOLUME_OFFSET 61
#define SOURCE_PAN_OFFSET 63
#define SOURCE_DELAY_OFFSET 65
#define SOURCE_FIRST_NOTE_OFFSET 67
#define SOURCE_LAST_NOTE_OFFSET 69
#define SOURCE_ATTACK_TIME_OFFSET 71
#define SOURCE_SUSTAIN_TIME_OFFSET 73
#define SOURCE_DECAY_TIME_OFFSET 75
#define SOURCE_DECAY_LEVEL_OFFSET 77
#define SOURCE_RELEASE_TIME_OFFSET 79
#define SOURCE_HOLD_OFFSET 81         // 0 when on
#define SOURCE_POLYPHONIC_OFFSET 83   // 0 when on
#define SOURCE_CHORUS_DEPTH_OFFSET 85
#define SOURCE_REVERSE_OFFSET 87      // 1 when on

// The two low-frequency oscillators.
#define LFO_1_WAVEFORM_OFFSET 135
#define LFO_1_FREQUENCY_OFFSET 137
#define LFO_1_DELAY_OFFSET 139
#define LFO_1_RANDOMIZE_OFFSET 141
#define LFO_1_AMPLITUDE_OFFSET 143
#define LFO_2_WAVEFORM_OFFSET 145
#define LFO_2_FREQUENCY_OFFSET 147
#define LFO_2_DELAY_OFFSET 149
#define LFO_2_RANDOMIZE_OFFSET 151
#define LFO_2_AMPLITUDE_OFFSET 153

// The auxiliary envelope.
#define AUX_DELAY_OFFSET 155
#define AUX_ATTACK_TIME_OFFSET 157
#define AUX_SUSTAIN_TIME_OFFSET 159
#define AUX_DECAY_TIME_OFFSET 161
#define AUX_DECAY_LEVEL_OFFSET 163
#define AUX_RELEASE_TIME_OFFSET 165
#define AUX_ATTACK_LEVEL_OFFSET 167

// Modulation routes (k from 1): route k uses the k-th parameter of each group; secondary routes
// have no depth.
#define PRIMARY_ROUTE_COUNT 6
#define PRIMARY_SOURCE_OFFSET(k) (169 + 2 * ((k) - 1))
#define PRIMARY_EFFECT_OFFSET(k) (181 + 2 * ((k) - 1))
#define PRIMARY_DEPTH_OFFSET(k) (193 + 2 * ((k) - 1))
#define SECONDARY_ROUTE_COUNT 8
#define SECONDARY_SOURCE_OFFSET(k) (205 + 2 * ((k) - 1))
#define SECONDARY_EFFECT_OFFSET(k) (221 + 2 * ((k) - 1))

// General settings.
#define DAMPER_PEDAL_OFFSET 237
#define MOD_WHEEL_UP_OFFSET 243
#define MOD_WHEEL_DOWN_OFFSET 245
#define AFTER_TOUCH_OFFSET 251
#define PITCH_BEND_RANGE_OFFSET 253
#define VELOCITY_CURVE_OFFSET 255
#define SCALE_TYPE_OFFSET 261
