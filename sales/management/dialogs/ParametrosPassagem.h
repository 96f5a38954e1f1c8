#pragma once

// What the ticket dialogs share beyond the queries' parameter helpers (ParametrosGestao.h): their
// messages and the rights read from the data module's catalogue.

#include "uLayoutPagina.h"

#include <QString>

class TKyComboEdit;
class TKyEdit;

namespace dialogosPassagem {

inline const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
inline const QString SConcluido = QStringLiteral("Operação concluída com sucesso.");
inline const QString SConfirmarOperacao = QStringLiteral("Deseja confirmar esta operação?");
inline const QString SPassagemNaoEncontrada = QStringLiteral(
    "Passagem não encontrada ou indisponível no sistema.\rEmpresa: %s\rModelo: %s\rSérie: %s\rBilhete: %s");

// The company typed and known, each refusal at the company edit.
void ExigirEmpresa(TKyComboEdit* Codigo, const TKyEdit* Nome);

// A read-only edit of the page's source field.
inline TKyLayoutRow CampoLeitura(const char* Nome, const char* Campo, const char* Rotulo, int Largura, bool Ao = false)
{
    return {.Name = Nome, .Field = Campo, .Caption = Rotulo, .Width = Largura, .Beside = Ao, .ReadOnly = true};
}

// A right of the catalogue: its action enabled (and visible too when Visivel).
bool Direito(const char* Acao, bool Visivel = false);

// The success box at the bottom right of the work area, 20 pixels from its edges.
void InformarConcluido();

} // namespace dialogosPassagem
