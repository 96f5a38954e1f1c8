/*
 * Specialises the shared insurance report form for travel-insurance sales. The base class receives
 * the agency-page variant and the heading, while the overrides hand the dataset's preparation and
 * the query over to the travel-insurance helpers and then show the loaded rows.
 */
#include "uDemoVendaSeguroViagem.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridGrupos.h"
#include "uKitDemonstrativo.h"
#include "uPaginaAgencias.h"

namespace {

// Its agency grid's code column has no ellipsis (its edit button still searches).
constexpr TVarianteAgencias VarianteSeguroViagem{.Pagina = "pagAgencia", .Reticencias = false};

} // namespace

TFDemoVendaSeguroViagem::TFDemoVendaSeguroViagem(QWidget* AOwner)
    : TFBaseRelEmbarqueSeguro(AOwner, VarianteSeguroViagem, "Dados estatísticos da venda de seguro viagem.", false)
{
    setObjectName(QStringLiteral("FDemoVendaSeguroViagem"));
    setWindowTitle(QStringLiteral("Demonstrativo de venda de seguro viagem"));
    // This total belongs to the grid's groups; the one under the grid is requested separately in
    // Resumir, so changing the summed column means changing both places.
    KyAgrupamentoGrade(*cxGridVoucher)
        ->Grupos()
        .SetSoma(QStringLiteral("ValorDoSeguro"), QStringLiteral("Total pago: #,##0.00"));
}

void TFDemoVendaSeguroViagem::PrepararDemo(TKyClientDataSet& Demo)
{
    PrepararSeguroViagem(Demo);
}

QString TFDemoVendaSeguroViagem::SqlDemo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    return SqlSeguroViagem(P, Binds);
}

void TFDemoVendaSeguroViagem::Resumir()
{
    // The insured value summed; the kilometres not.
    MostrarResultado(*cxGridVoucher, Rodape, *dtsDemo, *cdsDemo, QStringLiteral("CodigoNomeDaOperadora"),
                     {QStringLiteral("ValorDoSeguro")});
}

TFDemoVendaSeguroViagem* ExibirDemoVendaSeguroViagem()
{
    return ShowForm<TFDemoVendaSeguroViagem>(nullptr);
}
