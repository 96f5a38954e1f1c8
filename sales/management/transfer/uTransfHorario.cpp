#include "uTransfHorario.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyAmpulheta.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "uBusca.h"
#include "uControlesRotulados.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "PaginasTransf.h"
#include "uServicos.h"
#include "uTransfViagem.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <deque>
#include <vector>

TFTransfHorario::TFTransfHorario(QWidget* AOwner)
    : TFBaseAssMap(AOwner), FTransferencia(std::make_unique<TTransferenciaViagem>(*DM)),
      FDialogos(CriarDialogosTransfViagem())
{
    setObjectName(QStringLiteral("FTransfHorario"));
    setWindowTitle(QStringLiteral("Transferência de horário"));
    resize(900, 600);
    // One departure each side; the category sold stays and the seats are compared among the
    // listed tickets only, both departures being blocked for sale.
    FTransferencia->Opcoes = {
        .DataUnica = true, .GravarCategoria = false, .VerificarPoltronaVenda = false, .ExcluirEmissaoPendente = true};
    using K = TKyJvWizardButtonKind;

    pagMestre->setTitle(QStringLiteral("Horários"));
    pagMestre->setSubtitle(
        QStringLiteral("Informe os horários de origem e destino da transferência e clique em Avançar."));
    pagMestre->setVisibleButtons({K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    std::vector<TKyLayoutRow> grupos;
    std::deque<QByteArray> nomes;
    for (auto [grupo, nome, titulo] : {std::tuple{&HorarioOrigem, "HorarioOrigem", " Horário de origem "},
                                       std::tuple{&HorarioDestino, "HorarioDestino", " Horário de destino "}}) {
        TGrupo* g = grupo;
        const auto n = [&nomes, nome](const char* antes, const char* depois) {
            return nomes.emplace_back(QByteArray(antes) + nome + depois).constData();
        };
        const TNotifyEvent habilitar = [this](QObject*) { HabilitarPaginas(); };
        // clang-format off
        grupos.push_back({.Kind = ckGroup, .Name = n("grp", ""), .Caption = titulo, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = n("edt", "_Linha"), .Caption = "Linha", .Width = 7,
                              .OnButtonClick = [g](QObject*) {
                                  TLinha l;
                                  if (!GetBusca().Linha(l, false))
                                      return;
                                  g->edtLinha->setText(l.Codigo);
                                  g->edtLinhaDescricao->setText(l.Descricao);
                                  g->edtLinha->setValidated(true);
                              },
                              .CharCase = ecUpperCase, .StrZero = 5, .OnChange = habilitar,
                              .OnValidate = [g](QObject*) {
                                  const QString codigo = g->edtLinha->Text().trimmed();
                                  g->edtLinhaDescricao->setText(codigo.isEmpty() ? QString()
                                                                                 : DM->Linha_Descricao(codigo));
                              },
                              .Into = &g->edtLinha},
                             n("edt", "_LinhaDescricao"), &g->edtLinhaDescricao),
            {{.Kind = ckComboBox, .Name = n("cbx", "_Sentido"), .Caption = "Sentido", .Width = 8,
              .Items = {"Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .OnChange = habilitar,
              .Into = &g->cbxSentido},
             {.Name = n("edt", "_DataSaida"), .Caption = "Data saída", .Width = 11, .Beside = true,
              .DataType = dtDate, .OnChange = habilitar, .Into = &g->edtDataSaida},
             {.Name = n("edt", "_HoraSaida"), .Caption = "Hora saída", .Width = 6, .Beside = true,
              .DataType = dtShortTime, .OnChange = habilitar, .Into = &g->edtHoraSaida}},
        }), .Into = &g->Caixa});
        // clang-format on
    }
    MontarControles(pagMestre, grupos);

    MontarPaginasTransf(
        this, *FTransferencia,
        {.NomeOrigem = "pagPasOrigem",
         .SubtituloOrigem = "Marque as passagens que serão transferidas e clique em Avançar.",
         .NomeDestino = "pagPasDestino",
         .SubtituloDestino = "Verifique as passagens e clique em Confirmar para concluir a transferência.",
         .Todas = [this] { navPasOrigemTodasClick(); },
         .Nenhuma = [this] { navPasOrigemNenhumaClick(); },
         .Alternar = [this] { grdPasOrigemAlternar(); },
         .Detalhes = [this](bool Destino) { navPasDetalhesClick(Destino); },
         .Verificar = [this] { VerificarTransferencia(); },
         .Confirmar = [this] { ConfirmarTransferencia(); },
         .Seccionamento = [this](bool Embarque) { navPasDestinoSeccionamentoClick(Embarque); }},
        {pagPasOrigem, dtsPasOrigem, grdPasOrigem, navPasOrigemTodas, navPasOrigemNenhuma, navPasOrigemDetalhes,
         lblPasOrigemTotal, lblPasOrigemMarcadas, pagPasDestino, dtsPasDestino, grdPasDestino, navPasDestinoVerificar,
         navPasDestinoConfirmar, navPasDestinoEmbarque, navPasDestinoDesembarque, navPasDestinoDetalhes,
         lblPasDestinoTotal, lblPasDestinoTransferencias});
    // A row to move in lime, a changed seat in red (its new seat, and its mark when it stays).
    grdPasDestino->OnGetColor = [](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        DataSet* ds = g.dataSet();
        if (!ds || g.DrawnRow() < 0)
            return;
        const auto valor = [&](const char* n) { return ds->ViewValue(g.DrawnRow(), ds->FieldByName(n)); };
        const bool alterada = valor("NovaPoltrona").toString() != valor("Poltrona").toString();
        if (f.FieldName() == QLatin1String("NovaPoltrona") && alterada)
            fonte = QColor(Qt::red);
        else if (f.FieldName() == QLatin1String("Transf")) {
            if (alterada)
                fundo = QColor(Qt::red);
            else if (valor("Transf").toBool())
                fundo = QColor(Qt::green);
        }
    };
}

TFTransfHorario::~TFTransfHorario() = default;

void TFTransfHorario::FormCreate()
{
    TFBaseAssMap::FormCreate();
    for (TGrupo* g : {&HorarioOrigem, &HorarioDestino})
        g->edtDataSaida->setAsDate(TDateTime::today());
    FTransferencia->iQtdVizoPoltrona_Origem = 0;
    FTransferencia->iQtdVizoPoltrona_Destino = 0;
    Preparar();
}

void TFTransfHorario::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (CanClose && Assistente->activePage() == pagPasDestino && !FTransfConcluida)
        CanClose = ConfirmMsg(QStringLiteral("Deseja cancelar esta operação?"));
}

void TFTransfHorario::Preparar()
{
    FTransferencia->cdsPasOrigem().EmptyDataSet();
    FTransferencia->cdsPasDestino().EmptyDataSet();
    FTransferencia->cdsSeccDestino().EmptyDataSet();
}

void TFTransfHorario::LerParametros(bool Validar)
{
    for (auto [g, p] :
         {std::pair{&HorarioOrigem, &FTransferencia->Origem}, std::pair{&HorarioDestino, &FTransferencia->Destino}}) {
        if (Validar) {
            g->edtLinha->Validate();
            g->edtHoraSaida->Validate();
        }
        p->Linha_Codigo = g->edtLinha->Text().trimmed();
        p->Sentido = g->cbxSentido->Text();
        const auto ler = [](TKyEdit* e, bool hora) -> std::optional<TDateTime> {
            if (e->IsNull())
                return std::nullopt;
            try {
                return hora ? e->AsShortTime() : e->AsDate();
            } catch (const Exception&) {
                return std::nullopt;
            }
        };
        // One date: both ends of the engine's range.
        p->DataInicial = ler(g->edtDataSaida, false);
        p->DataFinal = p->DataInicial;
        p->HoraSaida = ler(g->edtHoraSaida, true);
    }
}

QWidget* TFTransfHorario::ControleDoCampo(bool Destino, TCampoTransf Campo) const
{
    const TGrupo& g = Destino ? HorarioDestino : HorarioOrigem;
    switch (Campo) {
    case TCampoTransf::Linha: return g.edtLinha->Editor();
    case TCampoTransf::Sentido: return g.cbxSentido;
    case TCampoTransf::DataInicial:
    case TCampoTransf::DataFinal: return g.edtDataSaida->Editor();
    case TCampoTransf::HoraSaida: return g.edtHoraSaida->Editor();
    }
    return nullptr;
}

void TFTransfHorario::HabilitarPaginas()
{
    TFBaseAssMap::HabilitarPaginas();
    if (!pagPasOrigem || !pagPasDestino)
        return;
    LerParametros(false);
    if (FTransferencia->MesmoHorario()) {
        pagPasOrigem->setPageEnabled(false);
        pagPasDestino->setPageEnabled(true);
    } else {
        WizardPage* ativa = Assistente->activePage();
        pagPasOrigem->setPageEnabled(true);
        pagPasDestino->setPageEnabled(ativa == pagPasOrigem || ativa == pagPasDestino);
    }
}

void TFTransfHorario::CarregarConfirmacao()
{
    FTransferencia->CarregarSeccionamentosDestino();
    const QStringList status = FTransferencia->CarregarPassagensDestino();
    lblPasDestinoTotal->setText(status.value(0));
    lblPasDestinoTransferencias->setText(status.value(1));
    const bool linhas = !FTransferencia->cdsPasDestino().IsEmpty();
    navPasDestinoEmbarque->setEnabled(linhas);
    navPasDestinoDesembarque->setEnabled(linhas);
    FTransfConcluida = false;
}

void TFTransfHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage != pagMestre) {
        navPasDestinoConfirmar->setEnabled(false);
        LerParametros(true);
        TAmpulheta ampulheta;
        try {
            FTransferencia->ValidarHorarioOrigem();
            FTransferencia->ValidarHorarioDestino();
        } catch (const ETransfViagem& e) {
            RaiseControlError(ControleDoCampo(e.Destino(), e.Campo()), e.message());
        }
        lblPasOrigemTotal->setText(FTransferencia->CarregarPassagensOrigem());
        lblPasOrigemMarcadas->setText(TTransferenciaViagem::TextoMarcadas(0));
        if (ToPage == pagPasDestino)
            CarregarConfirmacao();
    } else if (de == pagPasOrigem && ToPage == pagPasDestino) {
        if (FTransferencia->QtdMarcadas() == 0)
            RaiseError(QStringLiteral("Marque um ou mais itens."));
        CarregarConfirmacao();
    }
}

void TFTransfHorario::grdPasOrigemAlternar()
{
    lblPasOrigemMarcadas->setText(FTransferencia->AlternarMarca());
}

void TFTransfHorario::navPasOrigemTodasClick()
{
    lblPasOrigemMarcadas->setText(FTransferencia->Marcar(true));
}

void TFTransfHorario::navPasOrigemNenhumaClick()
{
    lblPasOrigemMarcadas->setText(FTransferencia->Marcar(false));
}

void TFTransfHorario::navPasDetalhesClick(bool Destino)
{
    TKyClientDataSet& ds = Destino ? FTransferencia->cdsPasDestino() : FTransferencia->cdsPasOrigem();
    if (!ds.Active() || ds.IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(ds);
}

void TFTransfHorario::VerificarTransferencia()
{
    navPasDestinoConfirmar->setEnabled(false);
    TAmpulheta ampulheta;
    QCoreApplication::processEvents();
    if (FTransferencia->Verificar(false, *FDialogos))
        navPasDestinoConfirmar->setEnabled(true);
}

void TFTransfHorario::navPasDestinoSeccionamentoClick(bool Embarque)
{
    FTransferencia->EscolherSeccionamento(Embarque, *FDialogos);
}

void TFTransfHorario::ConfirmarTransferencia()
{
    {
        TAmpulheta ampulheta;
        QCoreApplication::processEvents();
        if (!FTransferencia->PrepararTransferencia(*FDialogos))
            return;
    }
    QStringList avisos;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        const auto voltar = [&] {
            espera.Close();
            FTransfConcluida = true;
            Assistente->setActivePage(pagMestre);
        };
        try {
            avisos = FTransferencia->GravarTransferencia();
        } catch (...) {
            voltar();
            throw;
        }
        voltar();
    }
    // What the commit found missing is told once its transaction has ended.
    for (const QString& a : avisos)
        WarningMsg(a);
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

TFTransfHorario* ExibirTransfHorario()
{
    return ShowForm<TFTransfHorario>(nullptr);
}
