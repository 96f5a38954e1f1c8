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
#include "uControlesRotulados.h"

#include <QBoxLayout>
#include <QHeaderView>

TFConsPedagioPorPraca::TFConsPedagioPorPraca(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsPedagioPorPraca"));
    setWindowTitle(QStringLiteral("Consulta de pedágio por praça alocada"));
    resize(880, 460);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em \"avançar\""));

    auto* painel = new QWidget(pagMestre);
    edtLinha_Codigo = EditCodigo(painel, "edtLinha_Codigo", "Linha", 6, 5);
    edtLinha_Descricao = EditDescricao(painel, "edtLinha_Descricao");
    cbxSentido = new TKyComboBox(painel);
    cbxSentido->setObjectName(QStringLiteral("cbxSentido"));
    cbxSentido->setLabelPos(poTopLeft);
    cbxSentido->setLabelCaption(QStringLiteral("Sentido"));
    cbxSentido->setStyle(csDropDownList);
    cbxSentido->setItems({QStringLiteral("Ida"), QStringLiteral("Volta")});
    cbxSentido->setItemIndex(0);
    cbxSentido->setFixedWidth(LarguraCaracteres(cbxSentido, 10) + 12);
    const int legenda = AlturaLegenda(painel);
    auto* caixa = new QVBoxLayout(painel);
    caixa->setContentsMargins(8, legenda + 4, 8, 8);
    caixa->setSpacing(legenda + 6);
    auto* linha = new QHBoxLayout;
    linha->addWidget(edtLinha_Codigo);
    linha->addWidget(edtLinha_Descricao);
    caixa->addLayout(linha);
    auto* sentido = new QHBoxLayout;
    sentido->addWidget(cbxSentido);
    sentido->addStretch(1);
    caixa->addLayout(sentido);
    caixa->addStretch(1);
    auto* pagina = new QVBoxLayout(pagMestre);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(painel, 1);
    QWidget::setTabOrder(edtLinha_Codigo, cbxSentido);
    setActiveControl(edtLinha_Codigo->Editor());
    edtLinha_Codigo->OnValidate = [this](QObject*) { edtLinha_CodigoValidate(); };
    edtLinha_Codigo->OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); };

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
    grdPedagioRodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
}

void TFConsPedagioPorPraca::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text();
    FLinha_Id = 0;
    if (cod.isEmpty()) {
        edtLinha_Descricao->setText(QString());
        return;
    }
    const TLinhaFiltro linha = LinhaPorCodigo(DM->Connection, cod).value_or(TLinhaFiltro{});
    FLinha_Id = linha.Id;
    edtLinha_Descricao->setText(linha.Descricao);
}

void TFConsPedagioPorPraca::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    edtLinha_Codigo->setText(l.Codigo);
    edtLinha_Codigo->Validate();
    FLinha_Id = l.Id;
}

void TFConsPedagioPorPraca::ValidarParametros()
{
    if (edtLinha_Codigo->Text().trimmed().isEmpty())
        RaiseControlError(edtLinha_Codigo->Editor(), QStringLiteral("Favor informar os dados da linha"));
    if (cbxSentido->ItemIndex() < 0)
        RaiseControlError(cbxSentido->ComboBox(), QStringLiteral("Favor informar o sentido"));
}

void TFConsPedagioPorPraca::CarregarDados()
{
    edtLinha_Codigo->Validate();
    auto q = PedagioPorPraca(DM->Connection, FLinha_Id, cbxSentido->Text());
    cdsDados->DisableControls();
    for (q->First(); !q->Eof(); q->Next()) {
        cdsDados->Append();
        for (const char* c : {"Seccionamento", "PracaPedagio", "Valor"})
            cdsDados->FieldByName(c).setValue(q->FieldByName(c).Value());
        cdsDados->Post();
    }
    cdsDados->First();
    cdsDados->EnableControls();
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
