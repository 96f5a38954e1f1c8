/*
 * Asks for a line and a direction on one wizard page and lists the toll plazas found for them on
 * the next, with a footer adding up the values. The line edit's look-up turns the typed code into
 * FLinha_Id, which is what the query uses. Entering the result page checks the parameters and
 * calls CarregarDados, and leaving it empties cdsDados. Preparar has to create that table before
 * either step, so both FormShow and the page change make sure it is open.
 */
#include "uConsPedagioPorPraca.h"

#include "DataModule.h"
#include "FiltroItinerario.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "Pedagios.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>

TFConsPedagioPorPraca::TFConsPedagioPorPraca(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsPedagioPorPraca"));
    setWindowTitle(QStringLiteral("Consulta de pedágio por praça alocada"));
    resize(880, 460);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em \"avançar\""));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Rows = JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6,
                          .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .StrZero = 5,
                          .OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); }, .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 10, .Items = {"Ida", "Volta"},
          .Style = csDropDownList, .Default = 0, .Into = &cbxSentido}},
    })});
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());

    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    dtsDados = new TKyDataSource(cdsDados, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));
    dtsDados->setAutoEdit(false);
    pagPedagio = new WizardPage(Assistente);
    pagPedagio->setObjectName(QStringLiteral("pagPedagio"));
    pagPedagio->setTitle(QStringLiteral("Pedágio"));
    pagPedagio->setSubtitle(QStringLiteral("Resultado obtido das praças de pedágios alocadas."));
    auto* resultado = new QVBoxLayout(pagPedagio);
    resultado->setContentsMargins(8, 8, 8, 8);
    resultado->setSpacing(0);
    grdPedagio = new TKyDBGrid(pagPedagio);
    grdPedagio->setObjectName(QStringLiteral("grdPedagio"));
    grdPedagio->setReadOnly(true);
    grdPedagio->setDataSource(dtsDados);
    grdPedagioRodape = new TKyDBGridFooter(grdPedagio, pagPedagio);
    resultado->addWidget(grdPedagio, 1);
    resultado->addWidget(grdPedagioRodape);
}

void TFConsPedagioPorPraca::FormShow()
{
    TFBaseAssMap::FormShow();
    // An open table is kept, so showing the form again doesn't create the fields a second time.
    if (!cdsDados->Active())
        Preparar();
}

void TFConsPedagioPorPraca::Preparar()
{
    TFBaseAssMap::Preparar();
    cdsDados->Criar({
        {"Seccionamento", ftString, 50, "Seccionamento", 35},
        {"PracaPedagio", ftString, 50, "Praça do pedágio", 35},
        {"Valor", ftCurrency, 0, "R$ Valor", 18},
    });
    cdsDados->FieldByName("Valor").setDisplayFormat(QStringLiteral("#,##0.00"));
    cdsDados->FieldByName("Valor").setAlignment(TAlignment::Right);
    // The footer sums the field by name, with the same format as the column, so the total and the
    // values read alike.
    grdPedagioRodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
}

void TFConsPedagioPorPraca::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text();
    // Reset before anything else, so that a cleared code can't leave the id of the previous line
    // behind.
    FLinha_Id = 0;
    if (cod.isEmpty()) {
        edtLinha_Descricao->setText(QString());
        return;
    }
    // A code that matches no line yields a default TLinhaFiltro, which clears the description
    // along with the id.
    const TLinhaFiltro linha = LinhaPorCodigo(DM->Connection, cod).value_or(TLinhaFiltro{});
    FLinha_Id = linha.Id;
    edtLinha_Descricao->setText(linha.Descricao);
}

void TFConsPedagioPorPraca::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    // Validate runs the look-up that fills the description and also rewrites FLinha_Id, so the id
    // of the line picked in the search is assigned after it. A cancelled search returns earlier
    // and changes nothing.
    edtLinha_Codigo->setText(l.Codigo);
    edtLinha_Codigo->Validate();
    FLinha_Id = l.Id;
}

// Raises at the first missing parameter. A code made of blanks counts as missing, and an index
// below zero means that no direction is selected.
void TFConsPedagioPorPraca::ValidarParametros()
{
    if (edtLinha_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtLinha_Codigo->Editor(), QStringLiteral("Favor informar os dados da linha"));
    if (cbxSentido->ItemIndex() < 0)
        RaiseControlError(cbxSentido->ComboBox(), QStringLiteral("Favor informar o sentido"));
}

void TFConsPedagioPorPraca::CarregarDados()
{
    // Settles a code that was typed but not yet looked up, since the query reads FLinha_Id and not
    // the text.
    edtLinha_Codigo->Validate();
    auto q = PedagioPorPraca(DM->Connection, FLinha_Id, cbxSentido->Text());
    {
        // The rows are appended without emptying the table first: it must arrive here empty, as it
        // does when the page is entered. The inner block ends the quiet period before the footer
        // is recalculated.
        const DisabledControls quieto(*cdsDados, DisabledControls::FirstRecord);
        for (q->First(); !q->Eof(); q->Next()) {
            cdsDados->Append();
            for (const char* c : {"Seccionamento", "PracaPedagio", "Valor"})
                cdsDados->FieldByName(c).setValue(q->FieldByName(c).Value());
            cdsDados->Post();
        }
    }
    grdPedagio->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdPedagioRodape->Recalculate();
}

void TFConsPedagioPorPraca::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    WizardPage* atual = Assistente->activePage();
    if (atual == pagPedagio && ToPage != pagPedagio)
        cdsDados->EmptyDataSet();
    // Order matters: the table must exist, then the parameters must pass, and only then is the
    // query run.
    if (ToPage == pagPedagio && atual != pagPedagio) {
        if (!cdsDados->Active())
            Preparar();
        ValidarParametros();
        CarregarDados();
    }
}

TFConsPedagioPorPraca* ExibirConsPedagioPorPraca()
{
    return ShowForm<TFConsPedagioPorPraca>(nullptr);
}
