// TesmoraTemplate: level corrections per articulation.
//
// Written by TesmoraTemplate from the channel's articulation set. The first
// parameter shows the instrument's measured gain (the Gain plug-in before this one
// applies it); the next 64 hold the level corrections, in dB, of articulations 1
// to 64. The velocity of each note is scaled by the correction of the articulation
// in force: the one the note carries, else the one selected by the last key
// switches, controllers or program change that match an articulation's outputs.
// Every event is passed on.

var TABLE = __TABLE__; // output signature -> articulation number
var KS = __KS__;       // key-switch notes
var CCS = __CCS__;     // controllers that select articulations

var PluginParameters = [{
    name: "Gain (dB)", type: "lin", minValue: -40, maxValue: 40,
    numberOfSteps: 800, defaultValue: 0, unit: "dB"
}];
for (var n = 1; n <= 64; n++) {
    PluginParameters.push({
        name: "Articulation " + n + " (dB)", type: "lin", minValue: -40, maxValue: 40,
        numberOfSteps: 800, defaultValue: 0, unit: "dB"
    });
}

var pending = [];  // signatures of the switch events received since the last note
var current = 0;   // articulation in force, 0 when none is known

function choose(signature) {
    if (pending.indexOf(signature) < 0)
        pending.push(signature);
    var together = pending.slice().sort().join("|");
    if (TABLE.hasOwnProperty(together))
        current = TABLE[together];
    else if (TABLE.hasOwnProperty(signature))
        current = TABLE[signature];
}

function correction(articulation) {
    if (articulation < 1 || articulation > 64)
        return 0;
    return GetParameter(articulation);
}

function scaled(velocity, db) {
    var v = Math.round(velocity * Math.pow(10, db / 20));
    return Math.max(1, Math.min(127, v));
}

function HandleMIDI(event) {
    if (event instanceof NoteOn) {
        if (KS.hasOwnProperty(String(event.pitch))) {
            choose("n" + event.pitch + ":" + event.velocity);
        } else {
            pending = [];
            var articulation = event.articulationID > 0 ? event.articulationID : current;
            var db = correction(articulation);
            if (db !== 0)
                event.velocity = scaled(event.velocity, db);
        }
    } else if (event instanceof ControlChange) {
        if (CCS.hasOwnProperty(String(event.number)))
            choose("c" + event.number + ":" + event.value);
    } else if (event instanceof ProgramChange) {
        choose("p" + event.number);
    }
    event.send();
}
