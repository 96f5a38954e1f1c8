/*
 * Builds and drives the ticket transfer wizard. The constructor lays out the departures page from
 * TTelaTransf and has MontarPaginasTransf build the two ticket pages, with callbacks into the
 * handlers here. Leaving the first page copies the typed values into FTransferencia, which
 * validates them and loads the tickets; entering the confirmation page loads its list. The
 * handlers mostly forward to that engine and show the texts it returns, and its questions reach
 * the user through FDialogos. A commit attempt returns the wizard to the first page whether it
 * succeeds or fails.
 */
#include "uBaseTransfViagem.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyAmpulheta.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "PaginasTransf.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uControlesRotulados.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uMsgDadosDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <deque>
#include <vector>

namespace {

// The boxes of the library, which tests answer.
class TDialogosTela : public TTransfViagemDialogos {
public:
    bool EscolherSeccionamento(TKyClientDataSet& Seccionamentos, const QString& Texto) override
    {
        return MsgDadosSelecionar(&Seccionamentos, 420, 400, QStringLiteral("Aviso"), Texto);
    }
    void Aviso(const QString& Texto) override { WarningMsg(Texto); }
    void Informacao(const QString& Texto) override { InfoMsg(Texto); }
    bool ConfirmarDivergencia(const QString& Texto) override
    {
        // Only an explicit Yes accepts the divergence: No is the default button, and any result
        // other than mrYes counts as a refusal.
        return MessageDlgDef(Texto, mtWarning, {mbYes, mbNo}, mbNo) == mrYes;
    }
    bool ConferirSenha() override { return ExecutarConfSenhaDlg(); }
    bool ConfirmarTransferencia(const QString& Texto) override { return ConfirmMsg(Texto); }
};

} // namespace

TFBaseTransfViagem::TFBaseTransfViagem(QWidget* AOwner, const TTelaTransf& Tela)
    : TFBaseAssMap(AOwner), FTransferencia(std::make_unique<TTransferenciaViagem>(*DM)),
      FDialogos(std::make_unique<TDialogosTela>())
{
    setObjectName(QString::fromLatin1(Tela.Nome));
    setWindowTitle(QString::fromUtf8(Tela.Titulo));
    resize(900, 600);
    FTransferencia->Opcoes = Tela.Opcoes;
    using K = TKyJvWizardButtonKind;

    pagMestre->setTitle(QString::fromUtf8(Tela.TituloMestre));
    pagMestre->setSubtitle(QString::fromUtf8(Tela.SubtituloMestre));
    pagMestre->setVisibleButtons({K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    const bool periodo = !Tela.Opcoes.DataUnica;
    std::vector<TKyLayoutRow> grupos;
    // The helper n hands out bare char pointers, so the composed names need an owner that outlives
    // the layout rows. Growing a deque at its end leaves its elements where they are, and it lives
    // until the constructor returns, past MontarControles. For example, "edt", "HorarioOrigem" and
    // "_Linha" give edtHorarioOrigem_Linha.
    std::deque<QByteArray> nomes;
    for (auto [grupo, nome, titulo] : {std::tuple{&HorarioOrigem, "HorarioOrigem", " Horário de origem "},
                                       std::tuple{&HorarioDestino, "HorarioDestino", " Horário de destino "}}) {
        TGrupo* g = grupo;
        const auto n = [&nomes, nome](const char* antes, const char* depois) {
            return nomes.emplace_back(QByteArray(antes) + nome + depois).constData();
        };
        const TNotifyEvent habilitar = [this](QObject*) { HabilitarPaginas(); };
        std::vector<TKyLayoutRow> datas;
        if (periodo)
            datas = {{.Name = n("edt", "_DataInicial"),
                      .Caption = "Data saída inicial",
                      .Width = 11,
                      .Beside = true,
                      .DataType = dtDate,
                      .OnChange = habilitar,
                      .Into = &g->edtDataInicial},
                     {.Name = n("edt", "_DataFinal"),
                      .Caption = "Data saída final",
                      .Width = 11,
                      .Beside = true,
                      .DataType = dtDate,
                      .OnChange = habilitar,
                      .Into = &g->edtDataFinal}};
        else
            datas = {{.Name = n("edt", "_DataSaida"),
                      .Caption = "Data saída",
                      .Width = 11,
                      .Beside = true,
                      .DataType = dtDate,
                      .OnChange = habilitar,
                      .Into = &g->edtDataInicial}};
        std::vector<TKyLayoutRow> linha = {{.Kind = ckComboBox,
                                            .Name = n("cbx", "_Sentido"),
                                            .Caption = "Sentido",
                                            .Width = 8,
                                            .Items = {"Ida", "Volta"},
                                            .Style = csDropDownList,
                                            .Default = 0,
                                            .OnChange = habilitar,
                                            .Into = &g->cbxSentido}};
        linha.insert(linha.end(), datas.begin(), datas.end());
        linha.push_back({.Name = n("edt", "_HoraSaida"),
                         .Caption = "Hora saída",
                         .Width = 6,
                         .Beside = true,
                         .DataType = dtShortTime,
                         .OnChange = habilitar,
                         .Into = &g->edtHoraSaida});
        // clang-format off
        grupos.push_back({.Kind = ckGroup, .Name = n("grp", ""), .Caption = titulo, .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = n("edt", "_Linha"), .Caption = "Linha", .Width = 7,
                              .CharCase = ecUpperCase, .StrZero = 5, .OnChange = habilitar, .Into = &g->edtLinha},
                             n("edt", "_LinhaDescricao"), &g->edtLinhaDescricao),
            std::move(linha),
        }), .Into = &g->Caixa});
        // clang-format on
    }
    MontarControles(pagMestre, grupos);
    for (TGrupo* g : {&HorarioOrigem, &HorarioDestino})
        LigarCodigo(g->edtLinha, {g->edtLinhaDescricao}, ligacaoCodigo::Linha());

    // The lambdas capture this, so the callbacks must not outlive the form. The last braced list
    // is matched by position, not by name: a control added or moved there must keep the order of
    // the type it fills.
    MontarPaginasTransf(this, *FTransferencia,
                        {.NomeOrigem = Tela.NomeOrigem,
                         .SubtituloOrigem = Tela.SubtituloOrigem,
                         .NomeDestino = Tela.NomeDestino,
                         .SubtituloDestino = Tela.SubtituloDestino,
                         .Todas = [this] { navPasOrigemTodasClick(); },
                         .Nenhuma = [this] { navPasOrigemNenhumaClick(); },
                         .Alternar = [this] { grdPasOrigemAlternar(); },
                         .Detalhes = [this](bool Destino) { navPasDetalhesClick(Destino); },
                         .Verificar = [this] { navPasDestinoVerificarClick(); },
                         .Confirmar = [this] { navPasDestinoConfirmarClick(); },
                         .Seccionamento = [this](bool Embarque) { navPasDestinoSeccionamentoClick(Embarque); }},
                        {pagPasOrigem, dtsPasOrigem, grdPasOrigem, navPasOrigemTodas, navPasOrigemNenhuma,
                         navPasOrigemDetalhes, lblPasOrigemTotal, lblPasOrigemMarcadas, pagPasDestino, dtsPasDestino,
                         grdPasDestino, navPasDestinoVerificar, navPasDestinoConfirmar, navPasDestinoEmbarque,
                         navPasDestinoDesembarque, navPasDestinoDetalhes, lblPasDestinoTotal,
                         lblPasDestinoTransferencias});
}

TFBaseTransfViagem::~TFBaseTransfViagem() = default;

// Writes to editors built by the constructor, so it has to run after it. Every date starts as
// today; the null test is for the one-date layout, where edtDataFinal is never created. The data
// sets are emptied last, so that both ticket pages start without rows.
void TFBaseTransfViagem::FormCreate()
{
    TFBaseAssMap::FormCreate();
    for (TGrupo* g : {&HorarioOrigem, &HorarioDestino})
        for (TKyEdit* e : {g->edtDataInicial, g->edtDataFinal})
            if (e)
                e->setAsDate(TDateTime::today());
    FTransferencia->iQtdVizoPoltrona_Origem = 0;
    FTransferencia->iQtdVizoPoltrona_Destino = 0;
    Preparar();
}

void TFBaseTransfViagem::Preparar()
{
    FTransferencia->cdsPasOrigem().EmptyDataSet();
    FTransferencia->cdsPasDestino().EmptyDataSet();
    FTransferencia->cdsSeccDestino().EmptyDataSet();
}

// Copies both groups into the engine's Origem and Destino. HabilitarPaginas calls it with false
// when a field changes, while the text may be half typed; leaving the first page calls it with
// true, so the line and time editors are validated before they are read.
void TFBaseTransfViagem::LerParametros(bool Validar)
{
    for (auto [g, p] :
         {std::pair{&HorarioOrigem, &FTransferencia->Origem}, std::pair{&HorarioDestino, &FTransferencia->Destino}}) {
        if (Validar) {
            g->edtLinha->Validate();
            g->edtHoraSaida->Validate();
        }
        p->Linha_Codigo = g->edtLinha->Text().trimmed();
        p->Sentido = g->cbxSentido->Text();
        // An empty field and one whose text does not convert both become nullopt, so a partly
        // typed date or time raises nothing here; the engine then sees a missing value.
        const auto ler = [](TKyEdit* e, bool hora) -> std::optional<TDateTime> {
            if (e->IsNull())
                return std::nullopt;
            try {
                return hora ? e->AsShortTime() : e->AsDate();
            } catch (const Exception&) {
                return std::nullopt;
            }
        };
        p->DataInicial = ler(g->edtDataInicial, false);
        // One date: both ends of the engine's range.
        p->DataFinal = g->edtDataFinal ? ler(g->edtDataFinal, false) : p->DataInicial;
        p->HoraSaida = ler(g->edtHoraSaida, true);
    }
}

// Finds the editor an engine error refers to, so that RaiseControlError can point at it. With a
// single date there is no edtDataFinal, and an error about the final date goes to the only date
// editor.
QWidget* TFBaseTransfViagem::ControleDoCampo(bool Destino, TCampoTransf Campo) const
{
    const TGrupo& g = Destino ? HorarioDestino : HorarioOrigem;
    switch (Campo) {
    case TCampoTransf::Linha: return g.edtLinha->Editor();
    case TCampoTransf::Sentido: return g.cbxSentido;
    case TCampoTransf::DataInicial: return g.edtDataInicial->Editor();
    case TCampoTransf::DataFinal: return (g.edtDataFinal ? g.edtDataFinal : g.edtDataInicial)->Editor();
    case TCampoTransf::HoraSaida: return g.edtHoraSaida->Editor();
    }
    return nullptr;
}

// Equal departures disable the origin page, so the wizard can go from the first page straight to
// the confirmation. With different ones the origin page is enabled, and the confirmation only
// while one of the two ticket pages is active: seen from the first page it is off, so the marking
// step comes next. Change events can arrive before the ticket pages exist, hence the null test.
void TFBaseTransfViagem::HabilitarPaginas()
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

// Rebuilds the confirmation list and its two totals. value() gives an empty text when the engine
// returns fewer than two, and the stop buttons are enabled only if there are rows. Clearing
// FTransfConcluida marks the new list as not yet committed.
void TFBaseTransfViagem::CarregarConfirmacao()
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

// The active page is still the one being left, so activePage() together with ToPage tells which
// step is being taken. An exception raised here leaves the rest of the loading undone.
void TFBaseTransfViagem::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    WizardPage* de = Assistente->activePage();
    if (de == pagMestre && ToPage != pagMestre) {
        // A verification made for earlier departures must not count for the new ones, so Confirmar
        // goes off before anything is read.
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
        // This is the path for equal departures: the origin page is skipped, so the confirmation
        // list has to be built here.
        if (ToPage == pagPasDestino)
            CarregarConfirmacao();
    } else if (de == pagPasOrigem && ToPage == pagPasDestino) {
        if (FTransferencia->QtdMarcadas() == 0)
            RaiseError(QStringLiteral("Marque um ou mais itens."));
        CarregarConfirmacao();
    }
}

void TFBaseTransfViagem::grdPasOrigemAlternar()
{
    lblPasOrigemMarcadas->setText(FTransferencia->AlternarMarca());
}

void TFBaseTransfViagem::navPasOrigemTodasClick()
{
    lblPasOrigemMarcadas->setText(FTransferencia->Marcar(true));
}

void TFBaseTransfViagem::navPasOrigemNenhumaClick()
{
    lblPasOrigemMarcadas->setText(FTransferencia->Marcar(false));
}

void TFBaseTransfViagem::navPasDetalhesClick(bool Destino)
{
    TKyClientDataSet& ds = Destino ? FTransferencia->cdsPasDestino() : FTransferencia->cdsPasOrigem();
    if (!ds.Active() || ds.IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(ds);
}

void TFBaseTransfViagem::navPasDestinoVerificarClick()
{
    TAmpulheta ampulheta;
    // Pending events, such as repaints, are handled before the check blocks the interface.
    QCoreApplication::processEvents();
    if (FTransferencia->Verificar(false, *FDialogos))
        navPasDestinoConfirmar->setEnabled(true);
}

void TFBaseTransfViagem::navPasDestinoSeccionamentoClick(bool Embarque)
{
    FTransferencia->EscolherSeccionamento(Embarque, *FDialogos);
}

void TFBaseTransfViagem::navPasDestinoConfirmarClick()
{
    {
        // The hourglass has its own scope, so it is gone before the wait window appears. A false
        // result ends the handler before GravarTransferencia is reached.
        TAmpulheta ampulheta;
        QCoreApplication::processEvents();
        if (!FTransferencia->PrepararTransferencia(*FDialogos))
            return;
    }
    QStringList avisos;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        // Both outcomes need the same way back: the wait window closed, the attempt recorded in
        // FTransfConcluida and the first page active. On failure this happens before the exception
        // goes on, so it is not reported under an open wait window. Leaving the confirmation page
        // matches neither branch of AssistenteActivePageChanging, so that method reloads nothing
        // here.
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
