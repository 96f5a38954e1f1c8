/*
 * Runs a reservation through two nested modal windows. Executar opens the schedule dialog with two
 * hooks: ValidarMarcacao judges each seat, and ConfirmarMarcacao turns the markings into
 * cdsReserva rows and shows this window over the dialog. FormShow makes one page per row, and a
 * single panel of edits moves to the active page while the dataset moves to its row.
 * FormCloseQuery saves or cancels, then closes the schedule dialog and frees the pages.
 * FConsHorario links the two windows and is set only during Executar; FGravou carries the result
 * back to it.
 */
#include "uReservarPoltrona.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "JanelaPoltronas.h"
#include "KyWaitDlg.h"
#include "LinhasPassagem.h"
#include "ReservaPoltrona.h"
#include "uAbridores.h"
#include "uConsHorarioDlg.h"
#include "uDataHoraDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

#include <memory>

namespace reservar_poltrona {

const QString STitulo = QStringLiteral("Reservar poltronas");
const QString SCancelarOperacao = QStringLiteral("Deseja cancelar esta operação?");
const QString SConcluida = QStringLiteral("Operação concluída com sucesso.");
const QString SBuscandoDados = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
const QString SGravandoDados = QStringLiteral("Aguarde enquanto o sistema grava os dados...");
const QString SBloqueada = QStringLiteral("Reserva de poltronas bloqueada para esta agência.");
const QString SReservarAte = QStringLiteral("Reservar até");
const QString SReservarAteSubtitulo = QStringLiteral("Informe até que data e hora a reserva ficará disponível.");
const QString SModeloReserva = QStringLiteral("RESERVA");

// The passenger's fields copied from one page to the next. The same list drives the reading and
// the writing, so a value's position in the copy always matches its field.
const char* const SPassageiroJanela[] = {"Passageiro_Nome", "Passageiro_Telefone", "Passageiro_OrgaoExpedidor",
                                         "Passageiro_Identidade"};

// A blank code leaves the dialog's edit as it was; any other is trimmed and validated at once, as
// setting the text alone does not ask for it here.
void definirCodigo(TKyComboEdit* edit, const QString& valor)
{
    if (valor.trimmed().isEmpty())
        return;
    edit->setText(valor.trimmed());
    edit->Validate();
}

} // namespace reservar_poltrona

using namespace reservar_poltrona;

TFReservarPoltrona::TFReservarPoltrona(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FReservarPoltrona"));
    setWindowTitle(STitulo);
    resize(720, 470);
    cdsReserva = new TKyClientDataSet(this);
    cdsReserva->setObjectName(QStringLiteral("cdsReserva"));
    dtsReserva = new TKyDataSource(cdsReserva, this);
    dtsReserva->setObjectName(QStringLiteral("dtsReserva"));

    pagMestre->setTitle(QStringLiteral("Reserva"));
    pagMestre->setSubtitle(QStringLiteral("Informe os dados do passageiro e clique em Confirmar."));
    using K = WizardButtonKind;
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Finish, K::Cancel});
    // These buttons hold only until CriarPaginas gives each page its own set by position.
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    // Read-only: shown from the trip, passed over by Tab.
    const bool so = true;
    // clang-format off
    pnlReserva = MontarControles(pagMestre, {
        {.Name = "edtLinha_Codigo", .Field = "Linha_Codigo", .Caption = "Linha", .Width = 6, .ReadOnly = so, .TabStop = !so, .Into = &edtLinha_Codigo},
        {.Name = "edtLinha_Descricao", .Field = "Linha_Descricao", .Caption = "Descrição", .Width = 40, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtLinha_Descricao},
        {.Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa", .Width = 6, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtEmpresa_Codigo},
        {.Name = "edtCategoria_Codigo", .Field = "Categoria_Codigo", .Caption = "Categoria", .Width = 4, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtCategoria_Codigo},
        {.Name = "edtOrigem_Nome", .Field = "Origem_Nome", .Caption = "Origem", .Width = 30, .ReadOnly = so, .TabStop = !so, .Into = &edtOrigem_Nome},
        {.Name = "edtDestino_Nome", .Field = "Destino_Nome", .Caption = "Destino", .Width = 30, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDestino_Nome},
        {.Name = "edtEmbarque_Nome", .Field = "Embarque_Nome", .Caption = "Embarque", .Width = 30, .ReadOnly = so, .TabStop = !so, .Into = &edtEmbarque_Nome},
        {.Name = "edtDesembarque_Nome", .Field = "Desembarque_Nome", .Caption = "Desembarque", .Width = 30, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDesembarque_Nome},
        {.Name = "edtDataSaida", .Field = "DataSaida", .Caption = "Data da saída", .Width = 11, .ReadOnly = so, .TabStop = !so, .Into = &edtDataSaida},
        {.Name = "edtHoraSaida", .Field = "HoraSaida", .Caption = "Hora da saída", .Width = 6, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtHoraSaida},
        {.Name = "edtDataViagem", .Field = "DataViagem", .Caption = "Data do embarque", .Width = 11, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtDataViagem},
        {.Name = "edtHoraViagem", .Field = "HoraViagem", .Caption = "Hora do embarque", .Width = 6, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtHoraViagem},
        {.Name = "edtPoltrona", .Field = "Poltrona", .Caption = "Poltrona", .Width = 4, .Beside = true, .ReadOnly = so, .TabStop = !so, .Into = &edtPoltrona},
        {.Name = "edtPassageiro_Nome", .Field = "Passageiro_Nome", .Caption = "Nome do passageiro", .Width = 32, .CharCase = ecUpperCase, .Into = &edtPassageiro_Nome},
        {.Name = "edtPassageiro_Telefone", .Field = "Passageiro_Telefone", .Caption = "Telefone", .Width = 17, .Beside = true, .CharCase = ecUpperCase, .Into = &edtPassageiro_Telefone},
        {.Kind = ckComboBox, .Name = "cbxPassageiro_OrgaoExpedidor", .Field = "Passageiro_OrgaoExpedidor", .Caption = "Tipo de documento", .Width = 14, .Style = csDropDownList, .Into = &cbxPassageiro_OrgaoExpedidor},
        {.Name = "edtPassageiro_Identidade", .Field = "Passageiro_Identidade", .Caption = "Número do documento", .Width = 17, .Beside = true, .CharCase = ecUpperCase, .Into = &edtPassageiro_Identidade},
    }, dtsReserva);
    // clang-format on
    pnlReserva->setObjectName(QStringLiteral("pnlReserva"));

    // The countdown gets a lambda that looks up Relogio at each call, so a clock assigned later
    // takes effect without rebuilding the countdown.
    Relogio = [] { return TDateTime::now(); };
    FContagem = new TContagemSemaforo(this, QStringLiteral("lblTimerSemaforo"), [this] { return Relogio(); });
    lblTimerSemaforo = FContagem->Rotulo();
    TimerSemaforo = FContagem->Timer();
    QPalette vermelho = lblTimerSemaforo->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblTimerSemaforo->setPalette(vermelho);

    FPassageiro = new TReservaPassageiro(this);
    setActiveControl(edtPassageiro_Nome->Editor());
}

TFReservarPoltrona::~TFReservarPoltrona()
{
    // Stopped while Relogio still exists: the countdown's clock reads that member, which is
    // destroyed before the base class gets to delete the window's children.
    TimerSemaforo->stop();
}

// Puts the limits back to their defaults, so a caller has to set its own after the form is
// created. The document types are loaded here too, with the first one selected.
void TFReservarPoltrona::FormCreate()
{
    TFBaseAssMap::FormCreate();
    MarcacaoIdosoParcial = false;
    MinReserva = 1;
    MaxReserva = 0;
    Preparar();
    cbxPassageiro_OrgaoExpedidor->setItems(TiposDocumentoReserva());
    cbxPassageiro_OrgaoExpedidor->setItemIndex(0);
}

void TFReservarPoltrona::Preparar()
{
    CriarCamposReserva(*cdsReserva);
}

// The rows already exist here, as ConfirmarMarcacao builds them before ShowModal, and the pages
// are counted from them. The passenger's fields become required only now because the rows may be
// built with blank names. The first row arrives in browse and is put in edit for typing.
void TFReservarPoltrona::FormShow()
{
    TFBaseAssMap::FormShow();
    CriarPaginas();
    ExigirPassageiroReserva(*cdsReserva, true);
    if (cdsReserva->Active() && !cdsReserva->IsEmpty())
        cdsReserva->Edit();
}

// ---- The schedule dialog

bool TFReservarPoltrona::Executar()
{
    // Only the value 1 blocks the agency, and the error is raised before the dialog is created, so
    // nothing has to be undone.
    if (DM->Seccionamento_BloqueioReservaPoltrona(GetSession().GetAsString("Seccionamento_Codigo")) == 1)
        RaiseError(SBloqueada);
    // Cleared on each call, so a second Executar that ends in a cancel does not report the rows of
    // the first.
    FGravou = false;
    std::unique_ptr<TFConsHorarioDlg> dialogo(CreateForm<TFConsHorarioDlg>(this));
    TFConsHorarioDlg* d = dialogo.get();
    // Limpar nulls the pointer on every way out, exceptions included. It is declared after the
    // unique_ptr and so destroyed before it: FConsHorario is already null when the dialog is
    // deleted.
    FConsHorario = d;
    struct Limpar {
        TFReservarPoltrona* f;
        ~Limpar() { f->FConsHorario = nullptr; }
    } limpar{this};
    d->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + d->windowTitle());
    definirCodigo(d->edtOrigem_Codigo, Origem);
    definirCodigo(d->edtDestino_Codigo, Destino);
    definirCodigo(d->edtEmbarque_Codigo, Embarque);
    definirCodigo(d->edtDesembarque_Codigo, Desembarque);
    definirCodigo(d->edtAgencia_Codigo, Agencia);
    // The itinerary is locked only when all four codes were given. With three of them the user can
    // still edit it, the given ones being filled in.
    const bool itinerarioDado = !Origem.trimmed().isEmpty() && !Destino.trimmed().isEmpty()
                                && !Embarque.trimmed().isEmpty() && !Desembarque.trimmed().isEmpty();
    d->HabilitarItinerario(!itinerarioDado);
    d->HabilitarAgencia(false);
    d->MinMarcacaoPoltrona = MinReserva;
    d->MaxMarcacaoPoltrona = MaxReserva;
    d->PodeSobreporReserva = PodeSobreporReserva;
    d->MarcacaoIdosoParcial = MarcacaoIdosoParcial;
    d->IncluirCarroDigitado = true;
    // Both hooks run inside the ShowModal below, so they can count on FConsHorario being set.
    d->OnMarcarPoltrona = [this](QObject* Sender) { ValidarMarcacao(Sender); };
    d->OnConfirmar = [this](QObject*) { ConfirmarMarcacao(); };
    d->Assistente->setActivePage(d->pagMestre);
    d->ShowModal();
    // Read back after a cancel as well, so the caller's codes follow whatever the user left in the
    // dialog.
    Origem = d->edtOrigem_Codigo->Text().trimmed();
    Destino = d->edtDestino_Codigo->Text().trimmed();
    Embarque = d->edtEmbarque_Codigo->Text().trimmed();
    Desembarque = d->edtDesembarque_Codigo->Text().trimmed();
    return FGravou;
}

// Also false outside Executar, when there is no dialog to ask.
bool TFReservarPoltrona::EhConexao() const
{
    return FConsHorario && FConsHorario->EhConexao();
}

// Copies the dialog's current state into a plain structure, so the rules need no window. An error
// raised by them passes through to the dialog and refuses the seat.
void TFReservarPoltrona::ValidarMarcacao(QObject* Sender)
{
    TFConsHorarioDlg* d = FConsHorario;
    const auto dado = [d](const char* campo) { return d->PegaDado(QLatin1String(campo)); };
    TMarcacaoReserva m;
    m.MarcacaoIdosoParcial = MarcacaoIdosoParcial;
    m.AlpTelevenda = AlpTelevenda;
    m.Empresa_Nome = Empresa_Nome;
    m.CategoriaZVD = CategoriaZVD;
    m.CategoriaZVD_ValidarPelaReservaAnterior = CategoriaZVD_ValidarPelaReservaAnterior;
    m.Categoria_Codigo = dado("Categoria_Codigo").toString();
    m.Horario_Empresa_Nome = dado("Empresa_Nome").toString();
    m.Linha_Codigo = dado("Linha_Codigo").toString();
    m.Sentido = dado("Sentido").toString();
    m.DataHoraSaida = dado("DataHoraSaida").toDateTime();
    m.DataHoraInicial = dado("DataHoraInicial").toDateTime();
    m.PoltronaEspecialIdoso = dado("PoltronaEspecialIdoso").toInt();
    m.PoltronaEspecialJovem = dado("PoltronaEspecialJovem").toInt();
    m.PoltronaEspecialDeficiente = dado("PoltronaEspecialDeficiente").toInt();
    // The category comes from the seat map that sent the event; a sender of another type, or null,
    // falls back to the dialog's own map.
    const auto* frame = qobject_cast<TFrameVizoPoltrona*>(Sender);
    m.Frame_Categoria_Codigo = (frame ? frame : d->FrameVizoPoltrona)->Categoria_Codigo;
    m.Agencia_Codigo = d->edtAgencia_Codigo->Text().trimmed();
    m.PoltronasLivres = d->QuantidadePoltronaLivre();
    m.MarcacoesNovas = d->QuantidadePoltronaMarcada(QStringLiteral("Nova"));
    ValidarMarcacaoReserva(m);
}

// Runs within the schedule dialog's finish, so that dialog stays open beneath this window. If
// Montar refuses a seat, the error leaves before ShowModal and no passenger page appears.
void TFReservarPoltrona::ConfirmarMarcacao()
{
    TFConsHorarioDlg* d = FConsHorario;
    {
        // The inner block destroys the wait window before the passenger pages are shown.
        TKyWaitDlg espera;
        espera.Show(SBuscandoDados);
        TContextoReserva c;
        c.Agencia_Codigo = d->edtAgencia_Codigo->Text().trimmed();
        c.PodeSobreporReserva = d->FrameVizoPoltrona->PodeSobreporReserva;
        c.Passageiro = {FPassageiro->Nome, FPassageiro->Telefone, FPassageiro->Identidade, FPassageiro->OrgaoExpedidor};
        TMontagemReserva montagem(*cdsReserva, c);
        // The countdown starts as soon as the holds are stamped, ahead of the first row, so the
        // time spent building the rows counts too.
        montagem.OnSemaforosAtualizados = [this] { IniciarContagem(); };
        // A connection's markings are kept in a dataset of the dialog, those of a single schedule
        // in the seat map. The casts give both branches the common type that MarcacoesNovas takes.
        DataSet& marcacoes = EhConexao() ? static_cast<DataSet&>(*d->cdsMarcacaoConexao)
                                         : static_cast<DataSet&>(*d->FrameVizoPoltrona->cdsMarcacaoNova);
        montagem.Montar(MarcacoesNovas(marcacoes));
    }
    ShowModal();
    // Without a limit, EAbort cuts the dialog's finish short whether the window saved or not;
    // FGravou already holds the outcome for Executar. With a limit, the finish returns normally.
    if (MaxReserva <= 0)
        throw EAbort();
}

// ---- Passenger pages

void TFReservarPoltrona::CriarPaginas()
{
    // Starts from pagMestre alone, so showing the window again cannot leave pages of an earlier
    // set of rows.
    LiberarPaginas();
    using K = WizardButtonKind;
    // Row 1 uses pagMestre and each further row gets a page of its own: three rows give pagMestre,
    // pagReserva2 and pagReserva3. With no rows, pagMestre is still listed.
    const int n = cdsReserva->Active() ? cdsReserva->RecordCount() : 0;
    FPaginas.push_back(pagMestre);
    for (int i = 1; i < n; ++i) {
        WizardPage* p = NovaPaginaPoltrona(Assistente, pagMestre, QStringLiteral("pagReserva%1").arg(i + 1));
        p->setVisibleButtons(pagMestre->visibleButtons());
        p->setEnabledButtons(pagMestre->enabledButtons());
        FPaginas.push_back(p);
    }
    if (n == 0)
        return;
    // The loop below walks the dataset to read the seat numbers, so the current row is noted here
    // and restored afterwards, or row 1 if there was none.
    const int atual = cdsReserva->RecNo();
    int i = 0;
    for (cdsReserva->First(); !cdsReserva->Eof(); cdsReserva->Next(), ++i) {
        WizardPage* p = FPaginas[std::size_t(i)];
        const bool ultima = i == n - 1;
        TitularPaginaPoltrona(p, QString::number(cdsReserva->FieldByName("Poltrona").AsInteger()), ultima);
        // With three rows, page 1 offers Next, page 2 Back and Next, page 3 Back and Finish, all
        // with Cancel. A single row has Finish and Cancel, so saving is reached only from the last
        // passenger.
        p->setEnabledButtons(
            WizardButtons{K::Cancel}.with(K::Back, i > 0).with(K::Next, !ultima).with(K::Finish, ultima));
    }
    cdsReserva->setRecNo(atual > 0 ? atual : 1);
    AtualizarBotoes();
}

// The panel goes back to pagMestre first: as a child of another page it would be deleted along
// with it, leaving the edit pointers dangling.
void TFReservarPoltrona::LiberarPaginas()
{
    if (pnlReserva->parent() != pagMestre) {
        pnlReserva->setParent(pagMestre);
        pagMestre->layout()->addWidget(pnlReserva);
        pnlReserva->show();
    }
    // From the last one down; pagMestre stays.
    for (std::size_t i = FPaginas.size(); i-- > 1;) {
        // With three pages this visits indexes 2 and 1. With an empty list the condition fails at
        // once, before any index is used.
        WizardPage* p = FPaginas[i];
        Assistente->removePage(p);
        delete p;
    }
    FPaginas.clear();
}

void TFReservarPoltrona::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The row being typed is saved before the page changes, because AssistenteActivePageChanged
    // then moves the dataset to another row.
    SalvarTudo({cdsReserva});
}

void TFReservarPoltrona::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
    // The page change made while closing must not move the panel or put a row back in edit.
    if (FFechando)
        return;
    WizardPage* a = Assistente->activePage();
    // All pages share one set of edits, so the panel is moved to whichever page is active.
    if (pnlReserva->parent() != a) {
        pnlReserva->setParent(a);
        a->layout()->addWidget(pnlReserva);
        pnlReserva->show();
    }
    if (isVisible())
        edtPassageiro_Nome->Editor()->setFocus();
    // Pages count from 0 and rows from 1, so page index 1 shows row 2. This holds only while pages
    // and rows keep the same order.
    const int linha = Assistente->indexOf(a) + 1;
    if (!cdsReserva->Active() || linha > cdsReserva->RecordCount())
        return;
    // The previous row's passenger, read before this row is current.
    QStringList anterior;
    if (linha > 1) {
        cdsReserva->setRecNo(linha - 1);
        for (const char* campo : SPassageiroJanela)
            anterior << cdsReserva->FieldByName(campo).AsString();
    }
    cdsReserva->setRecNo(linha);
    cdsReserva->Edit();
    // An empty name takes over all four fields of the previous passenger; a row with a name is
    // left alone, so going back and forth does not overwrite it. Entering page 2 for the first
    // time, for example, fills row 2 from row 1, where the user can change it.
    if (!anterior.isEmpty() && cdsReserva->FieldByName("Passageiro_Nome").AsString().isEmpty()) {
        int i = 0;
        for (const char* campo : SPassageiroJanela)
            cdsReserva->FieldByName(campo).setAsString(anterior[i++]);
    }
}

// ---- Saving and closing

TEstadoReserva TFReservarPoltrona::estado() const
{
    // Gathers what the saving needs from this window and the open schedule dialog, so it is for
    // use during Executar only.
    TFConsHorarioDlg* d = FConsHorario;
    TEstadoReserva e;
    e.AlpTelevenda = AlpTelevenda;
    e.NumAlpTelevenda = NumAlpTelevenda;
    e.MarcacaoIdosoParcial = MarcacaoIdosoParcial;
    e.Agencia = d->edtAgencia_Codigo->Text().trimmed();
    e.Horario_Id = d->PegaDado(QStringLiteral("Horario_Id")).toInt();
    // An inactive or empty schedule list gives 0, meaning no connection.
    e.Conexao_Id = d->cdsHorario->Active() && !d->cdsHorario->IsEmpty()
                       ? d->cdsHorario->FieldByName(QStringLiteral("Conexao_Id")).AsInteger()
                       : 0;
    e.Itinerario.Origem_Codigo = d->edtOrigem_Codigo->Text().trimmed();
    e.Itinerario.Destino_Codigo = d->edtDestino_Codigo->Text().trimmed();
    e.Itinerario.Embarque_Codigo = d->edtEmbarque_Codigo->Text().trimmed();
    e.Itinerario.Desembarque_Codigo = d->edtDesembarque_Codigo->Text().trimmed();
    e.DataViagem = d->edtDataViagem->IsNull() ? TDateTime() : d->edtDataViagem->AsDate().datePart();
    e.PodeSobreporReserva = d->FrameVizoPoltrona->PodeSobreporReserva;
    return e;
}

// Called back by the saving to settle the expiry. On a cancel it returns false and leaves Valor
// untouched.
bool TFReservarPoltrona::perguntarExpiracao(const TExpiracaoReserva& Limites, TDateTime& Valor)
{
    std::unique_ptr<TFDataHoraDlg> dlg(CreateForm<TFDataHoraDlg>(this));
    dlg->setWindowTitle(SReservarAte);
    dlg->pagMestre->setSubtitle(SReservarAteSubtitulo);
    dlg->MinDataHora = Limites.MinDataHora;
    dlg->MaxDataHora = Limites.MaxDataHora;
    dlg->setData(Limites.Data);
    dlg->setHora(Limites.Hora);
    if (dlg->ShowModal() != mrOk)
        return false;
    Valor = dlg->DataHora();
    return true;
}

void TFReservarPoltrona::GravarReserva()
{
    // The last page has no page change after it to save its row, so that is done here before the
    // rows are read.
    SalvarTudo({cdsReserva});
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    TGravacaoReserva gravacao;
    // The wait window appears only when the saving reports that its transaction is about to begin,
    // not while this method prepares.
    gravacao.AntesTransacao = [&espera] { espera.Show(SGravandoDados); };
    TReservaGravarLinha gravar;
    // Stays empty when the caller set no OnGravar, so the saving can tell that there is nothing to
    // link.
    if (OnGravar)
        gravar = [this](int Reserva_Id, int ConexaoViagem_Id, const QString& ConexaoEmbarque,
                        const QString& ConexaoDesembarque) {
            OnGravar(this, Reserva_Id, ConexaoViagem_Id, ConexaoEmbarque, ConexaoDesembarque);
        };
    const TResultadoReserva r = gravacao.Gravar(
        *cdsReserva, estado(), [this](const TExpiracaoReserva& l, TDateTime& v) { return perguntarExpiracao(l, v); },
        gravar,
        [&espera](int, int) {
            // Refreshes the wait window at each step and returns false once the user has pressed
            // its Cancel, which tells the saving to stop.
            espera.Update(false);
            return !espera.Canceled();
        });
    espera.Close();
    // The saving can end without rows, and then Id and the voucher key keep their earlier values.
    // Otherwise they describe the last row only, even when several were written.
    FGravou = !r.Reservas.empty();
    if (FGravou) {
        const TReservaGravada& ultima = r.Reservas.back();
        Id = ultima.Id;
        if (AlpTelevenda) {
            Empresa_Codigo = ultima.Empresa;
            Modelo = SModeloReserva;
            Serie = ultima.Serie;
            Bilhete = ultima.Bilhete;
        }
    }
    // The markings are dropped and the seat map read again with or without saved rows, so the
    // dialog shows the seats as they now stand.
    FConsHorario->DesmarcarPoltronas();
    FConsHorario->CarregarPoltronas();
}

// An error raised while saving skips all that follows: the countdown, the pages and the schedule
// dialog stay as they were.
void TFReservarPoltrona::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    if (ModalResult() == mrOk) {
        GravarReserva();
        MessageDlgPos(SConcluida, mtInformation, {mbOK}, mbOK, 2, 2, 20);
    } else {
        // "No" is the default, and any answer but "Yes" keeps the window open with the row still
        // in edit.
        if (MessageDlgDef(SCancelarOperacao, mtWarning, {mbYes, mbNo}, mbNo) != mrYes) {
            CanClose = false;
            return;
        }
        // Discards the half-typed row, so the page change further down finds no edit to save.
        if (cdsReserva->IsEditing())
            cdsReserva->Cancel();
        if (FConsHorario)
            FConsHorario->DesmarcarPoltronas();
    }
    // The holds were written or released: the countdown has nothing left to watch.
    PararContagem();
    if (FConsHorario) {
        FConsHorario->Fechar();
        FConsHorario->Close();
    }
    {
        // FFechando is true for this page change alone. The change has to come before
        // LiberarPaginas, so that the active page is never one of those deleted.
        const QScopedValueRollback fechando(FFechando, true);
        Assistente->setActivePage(pagMestre);
    }
    LiberarPaginas();
}

// ---- Countdown

void TFReservarPoltrona::IniciarContagem()
{
    FContagem->Iniciar();
}

void TFReservarPoltrona::PararContagem()
{
    FContagem->Parar();
}

// Makes one step of the countdown on demand, without waiting for the timer.
void TFReservarPoltrona::TimerSemaforoTimer()
{
    FContagem->Passo();
}

// ---- Opener

void ExibirReservarPoltrona()
{
    // Executar refuses an agency that may not reserve before anything shows.
    std::unique_ptr<TFReservarPoltrona> f(CreateForm<TFReservarPoltrona>(nullptr));
    // MaxReserva keeps its default of 0, so this opening has no seat limit and follows the EAbort
    // path of ConfirmarMarcacao.
    f->PodeSobreporReserva = false;
    f->Executar();
}

void RegistrarReserva()
{
    // Has to run before a screen asks for this name. The lambda captures nothing, and each call
    // builds and frees its own window.
    RegistrarAbridor(QStringLiteral("ExibirReservarPoltrona"), [] { ExibirReservarPoltrona(); });
}
