/*
 * Shows the electronic boarding-ticket report as one variant of the shared boarding and insurance
 * form. The constructor gives the base class its agency-page settings and texts, and three
 * overrides supply the rest: the data set's layout, the SQL with its binds, and the display of the
 * rows. An extra button opens the passenger ticket behind the current result row.
 */
#include "uRelTicketEmbarqueEletronico.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGridFooter.h"
#include "KyDBGrid.h"
#include "KywwDBNavigator.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"

namespace {

// The agency list of the boarding and insurance statements: a page of its own, any sector's
// section for the user who may leave his own.
constexpr TVarianteAgencias VarianteTicketEmbarque{.Pagina = "pagAgencia"};

} // namespace

TFRelTicketEmbarqueEletronico::TFRelTicketEmbarqueEletronico(QWidget* AOwner)
    : TFBaseRelEmbarqueSeguro(AOwner, VarianteTicketEmbarque, "Dados do relatório de tickets de embarque eletrônico.",
                              true)
{
    setObjectName(QStringLiteral("FRelTicketEmbarqueEletronico"));
    setWindowTitle(QStringLiteral("Relatório de tickets de embarque eletrônico"));
    // The click handler holds the raw form pointer, so the button must not outlive the form.
    navDetalhesPassagem = BotaoNavegador(NavResultado, {.Name = "navDetalhesPassagem",
                                                        .Caption = "Detalhes da passagem",
                                                        .Icon = QStyle::SP_FileDialogContentsView,
                                                        .Hint = "Detalhes da passagem",
                                                        .TextBeside = true,
                                                        .OnClick = [this] { navDetalhesPassagemClick(); }});
    // Has to follow the assignment above, since navDetalhesPassagem is null until then.
    VincularDetalhePassagem(navDetalhesPassagem);
}

void TFRelTicketEmbarqueEletronico::PrepararDemo(TKyClientDataSet& Demo)
{
    PrepararTicketEmbarque(Demo);
}

// The filters go unchanged to SqlTicketEmbarque, which appends to Binds, so a new filter belongs
// there.
QString TFRelTicketEmbarqueEletronico::SqlDemo(const TParametrosEmbarqueSeguro& P, SqlBinds& Binds)
{
    return SqlTicketEmbarque(P, Binds);
}

void TFRelTicketEmbarqueEletronico::Resumir()
{
    MostrarResultado(*cxGridVoucher, Rodape, *dtsDemo, *cdsDemo, QStringLiteral("CodigoNomeDaOperadora"));
}

// The voucher fields of the result row serve as the ticket's key: company, model, series and
// number.
void TFRelTicketEmbarqueEletronico::navDetalhesPassagemClick()
{
    // An empty result passes empty keys: the detail opens on its first page.
    AbrirDetalhePassagemDaLinha(*cdsDemo, {.Codigo = "EmpresaDoVoucher",
                                           .Modelo = "ModeloDoVoucher",
                                           .Serie = "SerieDoVoucher",
                                           .Bilhete = "NumeroDoVoucher"});
}

TFRelTicketEmbarqueEletronico* ExibirRelTicketEmbarqueEletronico()
{
    return ShowForm<TFRelTicketEmbarqueEletronico>(nullptr);
}
