/*
 * Fills the by-name table of window openers for the code tables and the vehicle and document
 * forms. The code tables share one form, which receives its table row as a parameter. Their
 * lambdas hold that row by reference, so the rows must outlive the openers.
 */
#include "uTabelasVeiculos.h"

#include "uAbridores.h"
#include "uCadEmbalagem.h"
#include "uCadModeloImpresso.h"
#include "uCadSerieImpresso.h"
#include "uCadTabela.h"
#include "uCadTipoDocumento.h"
#include "uCadTipoVeiculo.h"
#include "uCadVeiculo.h"

void RegistrarTabelasVeiculos()
{
    for (const TTabelaCodigo& t : TabelasCodigo())
        RegistrarAbridor(QString::fromLatin1(t.Abridor), [&t] { ExibirCadTabela(t); });
    RegistrarAbridor(QStringLiteral("ExibirCadEmbalagem"), [] { ExibirCadEmbalagem(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoDocumento"), [] { ExibirCadTipoDocumento(); });
    RegistrarAbridor(QStringLiteral("ExibirCadModeloImpresso"), [] { ExibirCadModeloImpresso(); });
    RegistrarAbridor(QStringLiteral("ExibirCadSerieImpresso"), [] { ExibirCadSerieImpresso(); });
    RegistrarAbridor(QStringLiteral("ExibirCadTipoVeiculo"), [] { ExibirCadTipoVeiculo(); });
    RegistrarAbridor(QStringLiteral("ExibirCadVeiculo"), [] { ExibirCadVeiculo(); });
}
