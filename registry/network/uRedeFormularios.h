#pragma once

// What the route and line registries share about their working copies and their navigators: the
// save question over a working copy with unsaved changes, the page change and the close it may
// stop and a search's pick written into a record. A navigator button of the form's own is
// uLayoutPagina.h's BotaoNavegador.

#include "KyTypes.h"
#include "Variant.h"

#include <functional>
#include <initializer_list>
#include <utility>

class TKyZDataSet;

// "Deseja salvar as alterações?" when Alterada: Yes runs Salvar, No goes on, Cancel raises the
// silent abort.
void VerificarSalvarCopia(bool Alterada, const std::function<void()>& Salvar);
// Runs the question; false when the user cancelled (the page change or the close is then refused).
bool SeguirSemCancelar(const std::function<void()>& Pergunta);
// A search's pick written into the record: the dataset put in edit, then each field forced.
void ForcarEscolha(TKyZDataSet& DS, std::initializer_list<std::pair<const char*, Variant>> Valores);
