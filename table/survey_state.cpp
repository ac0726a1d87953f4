#include "table/survey_state.h"

SurveyState surveyState;
