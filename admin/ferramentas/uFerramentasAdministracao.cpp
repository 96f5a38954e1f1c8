/*
 * Registers the opener functions of the administration tools under text names, from one local
 * table walked by a single loop. To add a tool, include its header and add one row.
 */
#include "uFerramentasAdministracao.h"

#include "uAbridores.h"
#include "uCadEntidadeAtributo.h"
#include "uCadModulo.h"
#include "uCadSistema.h"
#include "uCadTerminalPDV.h"
#include "uCadVersao.h"
#include "uCadVersaoHistorico.h"
#include "uConsHistorico.h"
#include "uConsLogSistema.h"
#include "uControleTerminal.h"
#include "uEnviarEmailDlg.h"
#include "uRelLogSistemaLGPD.h"

void RegistrarFerramentasAdministracao()
{
    // Giving the element type as TAbridor lets lambdas of different types share one array. Each
    // name must equal the text its caller looks up, since a mismatch still compiles.
    const std::pair<const char*, TAbridor> abridores[] = {
        {"ExibirConsHistorico", [] { ExibirConsHistorico(); }},
        {"ExibirConsHistoricoDescricao", [] { ExibirConsHistoricoDescricao(); }},
        {"ExibirCadEntidadeAtributo", [] { ExibirCadEntidadeAtributo(); }},
        {"ExibirConsLogSistema", [] { ExibirConsLogSistema(); }},
        {"ExibirRelLogSistemaLGPD", [] { ExibirRelLogSistemaLGPD(); }},
        {"ExibirFormCadTerminalPDV", [] { ExibirFormCadTerminalPDV(); }},
        {"ExibirControleTerminal", [] { ExibirControleTerminal(); }},
        {"ExibirCadSistema", [] { ExibirCadSistema(); }},
        {"ExibirCadModulo", [] { ExibirCadModulo(); }},
        {"ExibirCadVersao", [] { ExibirCadVersao(); }},
        {"ExibirCadVersaoHistorico", [] { ExibirCadVersaoHistorico(); }},
        {"ExecutarEnviarEmailDlg", [] { ExecutarEnviarEmailDlg(); }},
    };
    // The names are plain ASCII, so the Latin-1 conversion reproduces them unchanged.
    for (const auto& [nome, abrir] : abridores)
        RegistrarAbridor(QString::fromLatin1(nome), abrir);
}
