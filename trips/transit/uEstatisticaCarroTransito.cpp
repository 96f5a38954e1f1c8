#include "uEstatisticaCarroTransito.h"

#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyConnect.h"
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
#include "uControlesRotulados.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

QCheckBox* Marca(QWidget* pai, const char* nome, const char* texto)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(true);
    return c;
}

} // namespace

using namespace filtrosTransito;

bool TFEstatisticaCarroTransito::VisualizarReceita()
{
    return DM->ActionList.Permitido("actVisualizarReceitaCarroTransito");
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
    QGroupBox* grpPrincipal = GrupoPeriodo(painel, {.Seccionamento_Codigo = edtSeccionamento_Codigo,
                                                    .Seccionamento_Nome = edtSeccionamento_Nome,
                                                    .TipoPeriodo = cbxTipoPeriodo,
                                                    .DataInicial = edtDataInicial,
                                                    .DataFinal = edtDataFinal});
    QGroupBox* grpViagem = GrupoViagem(
        painel, {.Sentido = "cbxHorario_Sentido", .Tipo = "cbxViagem_Tipo", .Intermediaria = "cbxViagem_Intermediaria"},
        {.Linha_Codigo = edtLinha_Codigo,
         .Linha_Descricao = edtLinha_Descricao,
         .Sentido = cbxHorario_Sentido,
         .DataSaida = edtViagem_DataSaida,
         .HoraSaida = edtViagem_HoraSaida,
         .VizoViagem = edtViagem_VizoViagem,
         .Tipo = cbxViagem_Tipo,
         .Intermediaria = cbxViagem_Intermediaria});

    auto* grpOutros = new QGroupBox(QStringLiteral(" Outros dados "), painel);
    edtVeiculo_Codigo = EditCodigo(grpOutros, "edtVeiculo_Codigo", "Veículo", 8);
    edtVeiculo_Placa = EditDescricao(grpOutros, "edtVeiculo_Placa");
    LinhasRotuladas(grpOutros, {{edtVeiculo_Codigo, edtVeiculo_Placa}});

    auto* grpOpcionais = new QGroupBox(QStringLiteral("  Campos opcionais  "), painel);
    auto* go = new QGridLayout(grpOpcionais);
    chkEmpresa = Marca(grpOpcionais, "chkEmpresa", "Empresa");
    chkNumVizo = Marca(grpOpcionais, "chkNumVizo", "N° do vizo de viagem");
    chkDataHoraViagem = Marca(grpOpcionais, "chkDataHoraViagem", "Data e hora da viagem");
    chkTemposPrevistos = Marca(grpOpcionais, "chkTemposPrevistos", "Tempos previstos");
    chkLinha = Marca(grpOpcionais, "chkLinha", "Linha");
    chkVeiculos = Marca(grpOpcionais, "chkVeiculos", "Veículos de chegada e saida");
    chkDataHoraRegistro = Marca(grpOpcionais, "chkDataHoraRegistro", "Data e hora de registro");
    chkTemposRealizados = Marca(grpOpcionais, "chkTemposRealizados", "Tempos realizados");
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
    LigarSeccionamento(edtSeccionamento_Codigo, edtSeccionamento_Nome);
    LigarLinha(edtLinha_Codigo, edtLinha_Descricao);
    LigarVeiculoPlaca(edtVeiculo_Codigo, edtVeiculo_Placa);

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
    KyConnect(btnExportar, &QPushButton::clicked, this, [this] { ExportarExcel(); });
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
    edtSeccionamento_Codigo->Validate();
    ExigirCadastrado(edtSeccionamento_Codigo, edtSeccionamento_Nome,
                     "Seccionamento não cadastrado ou indisponível: %s");
    edtDataInicial->Validate();
    edtDataFinal->Validate();
    if (!edtDataInicial->IsNull() && !edtDataFinal->IsNull() && edtDataFinal->AsDate() < edtDataInicial->AsDate())
        RaiseControlError(edtDataInicial->Editor(), QStringLiteral("Período inválido."));
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, "Linha não cadastrada ou indisponível: %s");
    edtViagem_HoraSaida->Validate();
    edtViagem_VizoViagem->Validate();
    edtVeiculo_Codigo->Validate();
    ExigirCadastrado(edtVeiculo_Codigo, edtVeiculo_Placa, "Veículo não cadastrado ou indisponível: %s");
    edtViagem_DataSaida->Validate();
    ExigirPeriodo(edtDataInicial, edtDataFinal, edtViagem_DataSaida, edtViagem_VizoViagem, edtDataInicial);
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
    p.Viagem_Intermediaria = SimNao(cbxViagem_Intermediaria);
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
