#pragma once

#include "calculation.h"

#include <QString>

// One table of the four analysis kinds: what each asks for, how its pages
// and fields are labelled, and where its help lives. The wizard, the result
// window, the command line and the run itself read it, so a rule is written
// once.
namespace Kinds {

using Calculation::Field;
using Calculation::Kind;
using Calculation::Method;
using Calculation::ScoreKind;

struct KindInfo {
    Kind kind;
    const char *label;    // "KI": prefixes the help topics
    const char *cliName;  // "ki": the command line's name
    int firstPage;        // 1 where there is no method page
    bool offersMethod;    // a method page (KI, KD1P)
    bool offersCombined;  // the combined method (KD1P only)
    int helpIdBase;       // the context id of the first page
};

const KindInfo &info(Kind kind);
// The kind named `cliName` on the command line; false when there is none.
bool fromCliName(const QString &cliName, Kind *kind);

// Whether the run reads the field, with these choices. Fields left out keep
// their text and are still checked for a number, as the values page does.
bool usesField(Kind kind, Method method, Field field);
// Whether the user types the field (the wizard enables it): the norm
// figures only for raw scores, the mean not for KD2P and RCI.
bool editsField(Kind kind, Method method, ScoreKind scale, Field field);
// Whether the method is one the kind offers.
bool offersMethod(Kind kind, Method method);

// The captions of the values page once the kind's field rules have run.
Calculation::FieldTexts captions(Kind kind);

// Help: the topic of a wizard page (empty where the kind has no such page),
// the result window's topic, and the context id of a page; the result
// window's id is that of the last page plus 10.
QString pageTopic(Kind kind, int page);
QString resultTopic(Kind kind);
int contextId(Kind kind, int page);

} // namespace Kinds
