#include "uEstatisticaCarroTransito.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uRedeFormularios.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace estatisticaTransitoTela {

TKyComboBox* ComboEstat(QWidget* pai, const char* nome, const char* legenda, const QStringList& itens, int largura)
{
    auto* c = new TKyComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setLabelPos(poTopLeft);
    c->setLabelCaption(QString::fromUtf8(legenda));
    c->setStyle(csDropDownList);
    c->setItems(itens);
    c->setFixedWidth(LarguraCaracteres(c, largura) + 12);
    return c;
}

TKyEdit* EditEstat(QWidget* pai, const char* nome, const char* legenda, int largura, TKyDataType tipo = dtString)
{
    auto* e = new TKyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setLabelPos(poTopLeft);
    e->setLabelCaption(QString::fromUtf8(legenda));
    e->setDataType(tipo);
    e->setFixedWidth(LarguraCaracteres(e, largura));
    return e;
}

QCheckBox* MarcaEstat(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    return c;
}

} // namespace estatisticaTransitoTela

using namespace estatisticaTransitoTela;

bool TFEstatisticaCarroTransito::VisualizarReceita()
{
    const QAction* a = DM->ActionList.Action(QStringLiteral("actVisualizarReceitaCarroTransito"));
    return a && a->isEnabled() && a->isVisible();
}

TFEstatisticaCarroTransito::TFEstatisticaCarroTransito(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FEstatisticaCarroTransito"));
    setWindowTitle(QStringLiteral("Estatística de carro em trânsito."));
    resize(860, 600);
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para a consulta e clique em Avançar."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    auto* painel = new QWidget(pagMestre);
    auto* grpPrincipal = new QGroupBox(QStringLiteral(" Dados principais "), painel);
    edtSeccionamento_Codigo = EditCodigo(grpPrincipal, "edtSeccionamento_Codigo", "Seccionamento", 6, 4);
    edtSeccionamento_Nome = EditDescricao(grpPrincipal, "edtSeccionamento_Nome");
    cbxTipoPeriodo =
        ComboEstat(grpPrincipal, "cbxTipoPeriodo", "Tipo período",
              {QStringLiteral("Data chegada"), QStringLiteral("Data saída"), QStringLiteral("Data registro")}, 14);
    cbxTipoPeriodo->setItemIndex(0);
    edtDataInicial = EditEstat(grpPrincipal, "edtDataInicial", "Data inicial", 11, dtDate);
    edtDataFinal = EditEstat(grpPrincipal, "edtDataFinal", "Data final", 11, dtDate);
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());
    LinhasRotuladas(grpPrincipal,
                    {{edtSeccionamento_Codigo, edtSeccionamento_Nome}, {cbxTipoPeriodo, edtDataInicial, edtDataFinal}});

    auto* grpViagem = new QGroupBox(QStringLiteral(" Dados da viagem "), painel);
    edtLinha_Codigo = EditCodigo(grpViagem, "edtLinha_Codigo", "Linha", 7, 5);
    edtLinha_Descricao = EditDescricao(grpViagem, "edtLinha_Descricao");
    cbxHorario_Sentido = ComboEstat(grpViagem, "cbxHorario_Sentido", "Sentido",
                               {QString(), QStringLiteral("Ida"), QStringLiteral("Volta")}, 8);
    edtViagem_DataSaida = EditEstat(grpViagem, "edtViagem_DataSaida", "Data saída", 11, dtDate);
    edtViagem_HoraSaida = EditEstat(grpViagem, "edtViagem_HoraSaida", "Hora saída", 6, dtShortTime);
    edtViagem_VizoViagem = EditEstat(grpViagem, "edtViagem_VizoViagem", "Nº do vizo", 8, dtInteger);
    edtViagem_VizoViagem->setStrZero(6);
    cbxViagem_Tipo =
        ComboEstat(grpViagem, "cbxViagem_Tipo", "Tipo", {QString(), QStringLiteral("Normal"), QStringLiteral("Extra")}, 8);
    cbxViagem_Intermediaria = ComboEstat(grpViagem, "cbxViagem_Intermediaria", "Intermediária",
                                    {QString(), QStringLiteral("Sim"), QStringLiteral("Não")}, 6);
    LinhasRotuladas(grpViagem, {{edtLinha_Codigo, edtLinha_Descricao},
                                {cbxHorario_Sentido, edtViagem_DataSaida, edtViagem_HoraSaida, edtViagem_VizoViagem,
                                 cbxViagem_Tipo, cbxViagem_Intermediaria}});

    auto* grpOutros = new QGroupBox(QStringLiteral(" Outros dados "), painel);
    edtVeiculo_Codigo = EditCodigo(grpOutros, "edtVeiculo_Codigo", "Veículo", 8);
    edtVeiculo_Placa = EditDescricao(grpOutros, "edtVeiculo_Placa");
    LinhasRotuladas(grpOutros, {{edtVeiculo_Codigo, edtVeiculo_Placa}});

    auto* grpOpcionais = new QGroupBox(QStringLiteral("  Campos opcionais  "), painel);
    auto* go = new QGridLayout(grpOpcionais);
    chkEmpresa = MarcaEstat(grpOpcionais, "chkEmpresa", "Empresa");
    chkNumVizo = MarcaEstat(grpOpcionais, "chkNumVizo", "N° do vizo de viagem");
    chkDataHoraViagem = MarcaEstat(grpOpcionais, "chkDataHoraViagem", "Data e hora da viagem");
    chkTemposPrevistos = MarcaEstat(grpOpcionais, "chkTemposPrevistos", "Tempos previstos");
    chkLinha = MarcaEstat(grpOpcionais, "chkLinha", "Linha");
    chkVeiculos = MarcaEstat(grpOpcionais, "chkVeiculos", "Veículos de chegada e saida");
    chkDataHoraRegistro = MarcaEstat(grpOpcionais, "chkDataHoraRegistro", "Data e hora de registro");
    chkTemposRealizados = MarcaEstat(grpOpcionais, "chkTemposRealizados", "Tempos realizados");
    int i = 0;
    for (QCheckBox* c : {chkEmpresa, chkNumVizo, chkDataHoraViagem, chkTemposPrevistos, chkLinha, chkVeiculos,
                         chkDataHoraRegistro, chkTemposRealizados}) {
        go->addWidget(c, i % 4, i / 4);
        ++i;
    }

    auto* lp = new QVBoxLayout(painel);
    lp->addWidget(grpPrincipal);
    lp->addWidget(grpViagem);
    lp->addWidget(grpOutros);
    lp->addWidget(grpOpcionais);
    lp->addStretch(1);
    (new QVBoxLayout(pagMestre))->addWidget(painel, 1);

    // Look-ups (the section among every section, not only the user's).
    edtSeccionamento_Codigo->OnValidate = [this](QObject*) {
        const QString c = edtSeccionamento_Codigo->Text().trimmed();
        edtSeccionamento_Nome->setText(c.isEmpty() ? QString() : DM->Seccionamento_Nome(c, false));
    };
    edtSeccionamento_Codigo->OnButtonClick = [this](QObject*) {
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, false))
            return;
        edtSeccionamento_Codigo->setText(s.Codigo);
        edtSeccionamento_Nome->setText(s.Nome);
        edtSeccionamento_Codigo->setValidated(true);
    };
    edtLinha_Codigo->OnValidate = [this](QObject*) {
        const QString c = edtLinha_Codigo->Text().trimmed();
        edtLinha_Descricao->setText(c.isEmpty() ? QString() : DM->Linha_Descricao(c));
    };
    edtLinha_Codigo->OnButtonClick = [this](QObject*) {
        TLinha l;
        if (!GetBusca().Linha(l, false))
            return;
        edtLinha_Codigo->setText(l.Codigo);
        edtLinha_Descricao->setText(l.Descricao);
        edtLinha_Codigo->setValidated(true);
    };
    edtVeiculo_Codigo->OnValidate = [this](QObject*) {
        edtVeiculo_Placa->setText(QString());
        const QString cod = edtVeiculo_Codigo->Text().trimmed();
        if (cod.isEmpty())
            return;
        const Variant p = KyScalar(DM->Connection,
                                   QStringLiteral("SELECT IFNULL(Placa, '') FROM Veiculo WHERE Codigo = :C LIMIT 1"),
                                   {{"C", cod}});
        // A vehicle without a plate still exists: a blank tells it from an unknown code.
        edtVeiculo_Placa->setText(p.isNullOrUnassigned() ? QString()
                                  : p.toString().isEmpty() ? QStringLiteral(" ")
                                                           : p.toString());
    };
    edtVeiculo_Codigo->OnButtonClick = [this](QObject*) {
        TVeiculo v;
        if (!GetBusca().Veiculo(v, QString(), false))
            return;
        edtVeiculo_Codigo->setText(v.Codigo);
        edtVeiculo_Placa->setText(v.Placa.isEmpty() ? QStringLiteral(" ") : v.Placa);
        edtVeiculo_Codigo->setValidated(true);
    };

    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado conforme os parâmetros informados na tela anterior."));
    pagResultado->setVisibleButtons({K::Back, K::Cancel});
    pagResultado->setEnabledButtons({K::Back, K::Cancel});
    cdsEstatistica = new TKyClientDataSet(this);
    cdsEstatistica->setObjectName(QStringLiteral("cdsEstatistica"));
    PrepararEstatistica(*cdsEstatistica);
    dtsEstatistica = new TKyDataSource(cdsEstatistica, this);
    btnExportar = new QPushButton(QStringLiteral("Exportar para Excel"), pagResultado);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    connect(btnExportar, &QPushButton::clicked, this, [this] {
        try {
            ExportarExcel();
        } catch (...) {
            HandleControlException();
        }
    });
    grdEstatistica = new TKyDBGrid(pagResultado);
    grdEstatistica->setObjectName(QStringLiteral("grdEstatistica"));
    grdEstatistica->setReadOnly(true);
    grdEstatistica->setDataSource(dtsEstatistica);
    auto* lr = new QVBoxLayout(pagResultado);
    auto* barra = new QHBoxLayout;
    barra->addWidget(btnExportar);
    barra->addStretch(1);
    lr->addLayout(barra);
    lr->addWidget(grdEstatistica, 1);
}

TOpcoesEstatistica TFEstatisticaCarroTransito::Opcoes() const
{
    return {.Empresa = chkEmpresa->isChecked(),
            .Linha = chkLinha->isChecked(),
            .DataHoraViagem = chkDataHoraViagem->isChecked(),
            .NumVizo = chkNumVizo->isChecked(),
            .TemposPrevistos = chkTemposPrevistos->isChecked(),
            .TemposRealizados = chkTemposRealizados->isChecked(),
            .Veiculos = chkVeiculos->isChecked(),
            .DataHoraRegistro = chkDataHoraRegistro->isChecked(),
            .Receita = VisualizarReceita()};
}

void TFEstatisticaCarroTransito::ValidarParametros()
{
    const auto desconhecido = [](TKyComboEdit* codigo, TKyEdit* nome, const char* msg) {
        const QString c = codigo->Text().trimmed();
        if (!c.isEmpty() && nome->Text().isEmpty())
            RaiseControlErrorFmt(codigo->Editor(), QString::fromUtf8(msg), {Variant(c)});
    };
    edtSeccionamento_Codigo->Validate();
    desconhecido(edtSeccionamento_Codigo, edtSeccionamento_Nome, "Seccionamento não cadastrado ou indisponível: %s");
    edtDataInicial->Validate();
    edtDataFinal->Validate();
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    edtLinha_Codigo->Validate();
    desconhecido(edtLinha_Codigo, edtLinha_Descricao, "Linha não cadastrada ou indisponível: %s");
    edtViagem_HoraSaida->Validate();
    edtViagem_VizoViagem->Validate();
    edtVeiculo_Codigo->Validate();
    desconhecido(edtVeiculo_Codigo, edtVeiculo_Placa, "Veículo não cadastrado ou indisponível: %s");
    edtViagem_DataSaida->Validate();
    // A trip's date or sheet number frees the period.
    if (edtViagem_DataSaida->IsNull() && edtViagem_VizoViagem->IsNull()) {
        if (edtDataInicial->IsNull() || edtDataFinal->IsNull())
            RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Obrigatório informar o período."));
        const qint64 dias = edtDataInicial->AsDate().toQDate().daysTo(edtDataFinal->AsDate().toQDate());
        if (dias > 30)
            RaiseControlErrorFmt(edtDataInicial->Editor(),
                                 QStringLiteral("O período não pode ser superior a %d dias."), {Variant(30)});
    }
}

void TFEstatisticaCarroTransito::CarregarEstatistica()
{
    TParametrosEstatisticaCarroTransito p;
    p.Seccionamento_Codigo = edtSeccionamento_Codigo->Text();
    p.TipoPeriodo = qMax(0, cbxTipoPeriodo->ItemIndex());
    if (!edtDataInicial->IsNull())
        p.DataInicial = edtDataInicial->AsDate();
    if (!edtDataFinal->IsNull())
        p.DataFinal = edtDataFinal->AsDate();
    p.Linha_Codigo = edtLinha_Codigo->Text();
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    if (!edtViagem_DataSaida->IsNull())
        p.Viagem_DataSaida = edtViagem_DataSaida->AsDate();
    if (!edtViagem_HoraSaida->IsNull())
        p.Viagem_HoraSaida = edtViagem_HoraSaida->AsShortTime();
    if (!edtViagem_VizoViagem->IsNull())
        p.Viagem_VizoViagem = edtViagem_VizoViagem->AsInteger();
    p.Viagem_Tipo = cbxViagem_Tipo->Text();
    p.Viagem_Intermediaria = cbxViagem_Intermediaria->Text() == QStringLiteral("Sim")   ? 1
                             : cbxViagem_Intermediaria->Text() == QStringLiteral("Não") ? 0
                                                                                        : -1;
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text();
    p.VisualizarReceita = VisualizarReceita();

    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    auto q = AbrirEstatisticaCarroTransito(DM->Connection, p);
    ::CarregarEstatistica(*cdsEstatistica, *q);
}

void TFEstatisticaCarroTransito::AjustarCamposOpcionais()
{
    ::AjustarCamposOpcionais(*cdsEstatistica, Opcoes());
}

void TFEstatisticaCarroTransito::ExportarExcel()
{
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Exportar para"), {QStringLiteral("Arquivo do Excel")}, tipo))
        return;
    QString pasta;
    if (!SelectClientFolder(pasta))
        return;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        ExportarEstatisticaCarroTransito(*cdsEstatistica, ColunasExportadas(Opcoes()), ArquivoEstatistica(pasta));
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFEstatisticaCarroTransito::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado && Assistente->activePage() == pagMestre) {
        ValidarParametros();
        CarregarEstatistica();
        AjustarCamposOpcionais();
    }
}

TFEstatisticaCarroTransito* ExibirEstatisticaCarroTransito()
{
    return ShowForm<TFEstatisticaCarroTransito>(nullptr);
}
