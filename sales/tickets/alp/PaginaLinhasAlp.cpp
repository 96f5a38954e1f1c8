/*
 * Builds and drives what a page of voucher lines needs, as free functions that keep no state: the
 * caller passes its datasets, connection, dialogs and callbacks on each call. Once LigarLinhas has
 * hooked the datasets, posting a line also writes its discount and boarding rows, and a queued
 * callback lets the screen read its data again. New lines come from NovaLinhaAberta, which asks
 * step by step and writes at the end, or from a reservation window prepared here and run by
 * ExecutarReservas. ExecutarReservas and TransferirReserva reload after success and failure alike
 * and let the first error through.
 */
#include "PaginaLinhasAlp.h"

#include "AgenciaAlp.h"
#include "AlpDialogosDados.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEventos.h"
#include "KyExtCtrls.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "PartidaConsHorario.h"
#include "uALPPassagemDlg.h"
#include "uConsHorarioDlg.h"
#include "uDetalhePassagem.h"
#include "uFrameVizoPoltrona.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>

namespace paginaLinhasAlp {

// A row in edit still counts, so the discount's ellipsis can be used again on a line already being
// changed. The state is looked at last, once the dataset is known to be open and to have a row.
bool ComLinha(const DataSet& Dados)
{
    return Dados.Active() && !Dados.IsEmpty() && Dados.State() != TDataSetState::dsInsert;
}

QString Texto(const DataSet& Dados, const char* Campo)
{
    return Dados.FieldByName(QLatin1String(Campo)).AsString().trimmed();
}

// Reads the current row without testing that there is one, so callers check ComLinha first, as
// AbrirDetalhe does. Modelo and Serie are fixed names that the dataset must have.
TChavePassagem Chave(const DataSet& Dados, const char* Empresa, const char* Numero)
{
    return TChavePassagem::De(Texto(Dados, Empresa), Texto(Dados, "Modelo"), Texto(Dados, "Serie"),
                              Texto(Dados, Numero));
}

void AbrirDetalhe(const DataSet& Dados, const char* Empresa, const char* Numero)
{
    if (ComLinha(Dados))
        TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(Chave(Dados, Empresa, Numero));
}

// ---- The page's controls

TBotoesReserva CriarBotoesReserva(TKywwDBNavigator& Navegador, const TComandosReserva& Comandos)
{
    TBotoesReserva b;
    b.Fazer = BotaoNavegador(&Navegador, {.Name = "navReservaFazer",
                                          .Caption = "Fazer reservas",
                                          .Icon = QStyle::SP_FileDialogNewFolder,
                                          .OnClick = Comandos.Fazer});
    b.Detalhes = BotaoNavegador(&Navegador, {.Name = "navReservaDetalhes",
                                             .Caption = "Detalhes",
                                             .Icon = QStyle::SP_FileDialogInfoView,
                                             .OnClick = Comandos.Detalhes});
    b.Cancelar = BotaoNavegador(&Navegador, {.Name = "navReservaCancelar",
                                             .Caption = "Cancelar",
                                             .Icon = QStyle::SP_DialogCancelButton,
                                             .OnClick = Comandos.Cancelar});
    b.Transferir = BotaoNavegador(&Navegador, {.Name = "navReservaTransferir",
                                               .Caption = "Transferir",
                                               .Icon = QStyle::SP_ArrowRight,
                                               .OnClick = Comandos.Transferir});
    // These three buttons open dialogs that other modules register, so each is tied to its
    // service. Fazer has no such service, and AtualizarBotoesReserva alone decides whether it is
    // shown.
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(b.Detalhes));
    VincularServico<ICancelarReserva>(static_cast<QAbstractButton*>(b.Cancelar));
    VincularServico<ITransferenciaPassagem>(static_cast<QAbstractButton*>(b.Transferir));
    return b;
}

// Nothing here listens to the datasets, so the screen calls this again whenever its current line
// or reservation changes. On a line without reservations (Linha true, Reserva false) only Fazer
// can be enabled.
void AtualizarBotoesReserva(const TBotoesReserva& Botoes, bool Linha, bool Reserva)
{
    const bool fazer = DM->ActionList.Permitido("actTelevendaFazerReserva");
    Botoes.Fazer->setVisible(fazer);
    Botoes.Fazer->setEnabled(fazer && Linha);
    Botoes.Detalhes->setEnabled(Reserva && TServico<IDetalhePassagem>::Registrado());
    Botoes.Cancelar->setEnabled(Reserva && TServico<ICancelarReserva>::Registrado());
    Botoes.Transferir->setEnabled(Reserva && DM->ActionList.Permitido("actTransferirReservaTelevenda")
                                  && TServico<ITransferenciaPassagem>::Registrado());
}

void PrepararGrade(TKyDBGrid& Grade, std::function<void()> Reticencias)
{
    Grade.setReadOnly(false);
    Grade.SetButtonStyle(QStringLiteral("DescontoLimite"), cbsEllipsis);
    // The callback is moved into the grid's handler and lives as long as that handler does, so
    // whatever it captures must outlive the grid's clicks.
    Grade.OnEditButtonClick = [Reticencias = std::move(Reticencias)](TDBGrid&) { KyGuarded(Reticencias); };
}

QLabel* CriarBarra(QWidget& Pagina, QWidget& Grade, QLabel* Aviso, const QString& NomeTotal)
{
    auto* total = new QLabel(&Pagina);
    total->setObjectName(NomeTotal);
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(Aviso);
    barra->addStretch(1);
    barra->addWidget(total);
    if (auto* pagina = qobject_cast<QBoxLayout*>(Pagina.layout())) {
        // The bar goes right after the grid: with the grid at index 2 it is inserted at 3. A grid
        // that is not directly in this layout gives -1, and the bar then goes to the end.
        const int grade = pagina->indexOf(&Grade);
        pagina->insertLayout(grade >= 0 ? grade + 1 : pagina->count(), barra);
    } else {
        // Without a box layout there is no place for the bar. Deleting a Qt layout leaves its
        // widgets alive, so Aviso and the returned total, a child of Pagina, remain valid.
        delete barra;
    }
    return total;
}

void LigarLinhas(TKyEventos& Eventos, TKyZDataSet& Linhas, TKyZDataSet& Reservas, SqlConnection& Conexao,
                 const char* CampoEmbarque, const char* CampoDesembarque, QObject* Contexto,
                 std::function<void()> Gravada)
{
    // A line needs its quantity, stretch and category settled before it exists, so the grid may
    // not start one by itself: the abort stops the insert before a blank row appears.
    // NovaLinhaAberta writes its line through the connection and does not pass here.
    Eventos.Ligar(Linhas.BeforeInsert, [](DataSet&) { throw EAbort(); });
    Eventos.Ligar(Linhas.BeforeDelete, [](DataSet&) { throw EAbort(); });
    // The handler keeps a reference to the connection and the two bare name pointers, so the
    // connection must outlive the events and the names should be string literals. A deleted line
    // has no values to write, hence the early return.
    Eventos.Ligar(Linhas.AfterUpdate, [&Conexao, CampoEmbarque, CampoDesembarque](DataSet& ds, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const int id = ds.FieldByName(QStringLiteral("Id")).AsInteger();
        linhasAlp::GravarDescontoLimite(Conexao, id, ds.FieldByName(QStringLiteral("DescontoLimite")).AsCurrency(),
                                        ds.FieldByName(QStringLiteral("DescontoLimite_Tipo")).AsString());
        linhasAlp::GravarRecursoLinha(Conexao, id, ds.FieldByName(QLatin1String(CampoEmbarque)).AsInteger(),
                                      ds.FieldByName(QLatin1String(CampoDesembarque)).AsInteger());
    });
    Eventos.Ligar(Linhas.AfterPost, [Contexto, Gravada = std::move(Gravada)](DataSet&) {
        // A direct call would refresh the dataset while it is still inside its own post. Queued,
        // the call waits for the event loop of Contexto, and Qt drops it if Contexto is destroyed
        // first.
        QMetaObject::invokeMethod(Contexto, Gravada, Qt::QueuedConnection);
    });
    Eventos.Ligar(Reservas.BeforeInsert, [](DataSet&) { throw EAbort(); });
    Eventos.Ligar(Reservas.BeforeEdit, [](DataSet&) { throw EAbort(); });
    Eventos.Ligar(Reservas.BeforeDelete, [](DataSet&) { throw EAbort(); });
}

// Closed datasets are left closed: this reads again what the screen has already opened and opens
// nothing. With Linha_Id 0 the cursor stays where the refresh leaves it.
void LerLinhas(TKyZDataSet& Mestre, int Alp_Id, TKyZDataSet& Linhas, TKyZDataSet& Reservas, int Linha_Id)
{
    if (Alp_Id > 0)
        Mestre.RefreshRecord();
    if (Linhas.Active()) {
        // The unfinished edit is dropped before the refresh, since its row is about to be replaced
        // by the one read.
        if (Linhas.IsEditing())
            Linhas.Cancel();
        Linhas.RefreshAll();
        if (Linha_Id > 0)
            Linhas.Locate(QStringLiteral("Id"), Linha_Id);
    }
    if (Reservas.Active())
        Reservas.RefreshAll();
}

TFConsHorarioDlg* ConsHorario(QPointer<TFConsHorarioDlg>& Dialogo, QWidget* Dono, const QString& Prefixo)
{
    // The QPointer turns null when the owner destroys the dialog, and the next call then creates
    // another. The prefix is added inside this branch because the dialog is reused: added on each
    // call, it would pile up in the title.
    if (!Dialogo) {
        Dialogo = CreateForm<TFConsHorarioDlg>(Dono);
        Dialogo->setWindowTitle(Prefixo + Dialogo->windowTitle());
    }
    return Dialogo;
}

// ---- A new open line

TLinhaAberta NovaLinhaAberta(SqlConnection& Conexao, TFConsHorarioDlg& Dialogo, int Alp_Id,
                             std::function<void(const linhasAlp::TPartidaLinha&)> Verificar)
{
    TLinhaAberta r;
    // Checked before the dialog opens, so a voucher that takes no new line is refused before the
    // user chooses anything. From here on r carries the voucher even when the user gives up, with
    // Id still 0.
    r.Alp = linhasAlp::VerificarAlpAberta(Conexao, Alp_Id);
    TFConsHorarioDlg* d = &Dialogo;
    // The dialog is kept between uses, so its page, seat limits and hidden panels are set again
    // for each new line.
    d->Assistente->setActivePage(d->pagMestre);
    d->HabilitarAgencia(false);
    d->MinMarcacaoPoltrona = 0;
    d->MaxMarcacaoPoltrona = 0;
    d->IncluirCarroDigitado = true;
    QWidget* ocultos[] = {d->pnlVizo, d->pnlPoltronasEspeciais, d->grdMarcacao, d->splPassagens};
    for (QWidget* w : ocultos)
        if (w)
            w->setVisible(false);
    d->MarcacaoIdosoParcial = r.Alp.Idoso;
    // Runs while the dialog is still open, so an error from Verificar keeps the user in it to
    // choose another departure. It replaces the handler of the previous call, whose captures may
    // belong to another voucher.
    d->OnConfirmar = [d, Verificar = std::move(Verificar)](QObject*) {
        if (!TemPartidaConsHorario(*d))
            throw EAbort();
        Verificar(PartidaConsHorario(*d));
    };
    if (d->ShowModal() != mrOk || !TemPartidaConsHorario(*d))
        return r;

    int quantidade = 1;
    // Between 1 and 50 places, with 1 proposed. Cancelling returns with Id 0, before the line is
    // written.
    if (!TKyIntDlg::ClassExecute(linhasAlp::SNovoItinerario, linhasAlp::SQuantidade, 1, 50, quantidade))
        return r;
    const linhasAlp::TPartidaLinha p = PartidaConsHorario(*d);
    // An open line holds one departure, so a choice that carries a connection is refused.
    if (p.Conexao_Id != 0)
        RaiseError(linhasAlp::SConexaoAberta);
    const QStringList categorias = linhasAlp::CategoriasPartida(p, d->FrameVizoPoltrona->Categoria_Codigo);
    // With no category the value is an empty string, and with exactly one it is taken without
    // asking. The user chooses from two upwards.
    QString categoria = categorias.value(0);
    if (categorias.size() >= 2) {
        TKyClientDataSet tabela;
        linhasAlp::PreencherCategorias(tabela, r.Alp, p, categorias);
        // Giving up here raises an error instead of returning quietly, because the line cannot be
        // written without knowing which category is meant. After a choice, the table's current row
        // is the chosen one.
        if (!MsgDadosSelecionar(&tabela, 680, 300, linhasAlp::SSelecioneCategoria, QString()))
            RaiseError(linhasAlp::SCategoriaInvalida);
        categoria = tabela.FieldByName(QStringLiteral("Categoria_Codigo")).AsString();
    }
    r.Id = linhasAlp::CriarLinhaAberta(Conexao, Alp_Id, quantidade, p, categoria);
    r.Quantidade = quantidade;
    return r;
}

// ---- Reserved lines

// What both reservation windows are given.
std::unique_ptr<TFReservarPoltrona> janelaReserva(QWidget* Dono, const alpModelo::TAlp& Alp, int Maximo)
{
    std::unique_ptr<TFReservarPoltrona> janela(CreateForm<TFReservarPoltrona>(Dono));
    janela->PodeSobreporReserva = false;
    janela->AlpTelevenda = true;
    janela->NumAlpTelevenda = Alp.Id;
    janela->MinReserva = 1;
    janela->MaxReserva = Maximo;
    janela->Agencia = Alp.AgenciaEmitente_Codigo;
    return janela;
}

std::unique_ptr<TFReservarPoltrona> JanelaNovasReservas(QWidget* Dono, const alpModelo::TAlp& Alp,
                                                        const linhasAlp::TLinhaAlp& Atual)
{
    // A line of 10 places with 4 live reservations leaves room for 6. When there is no current
    // line, 0 is passed.
    auto janela = janelaReserva(Dono, Alp, Atual.Existe ? Atual.Quantidade - Atual.ReservasVivas : 0);
    janela->MarcacaoIdosoParcial = Alp.Idoso;
    // Seats added to a line with reservations keep the category of its newest one.
    if (Atual.ReservasVivas > 0) {
        janela->CategoriaZVD = Atual.CategoriaReserva;
        janela->CategoriaZVD_ValidarPelaReservaAnterior = 1;
    } else {
        janela->CategoriaZVD_ValidarPelaReservaAnterior = 0;
    }
    return janela;
}

std::unique_ptr<TFReservarPoltrona> JanelaReservasLinha(QWidget* Dono, const alpModelo::TAlp& Alp,
                                                        const linhasAlp::TLinhaAlp& Linha)
{
    // The room is computed without looking at Existe, so the caller must pass a line that was
    // really read.
    auto janela = janelaReserva(Dono, Alp, Linha.Quantidade - Linha.ReservasVivas);
    janela->Origem = Linha.Origem_Codigo;
    janela->Destino = Linha.Destino_Codigo;
    janela->Embarque = Linha.Embarque_Codigo;
    janela->Desembarque = Linha.Desembarque_Codigo;
    return janela;
}

bool ExecutarReservas(TFReservarPoltrona& Janela, const linhasAlp::TReservaLinhasAlp& Linhas, int LinhaAtual,
                      const std::function<void(int Linha_Id)>& Recarregar)
{
    const auto terminar = [&] { Recarregar(Linhas.Linhas().isEmpty() ? LinhaAtual : Linhas.Linhas().last()); };
    bool gravou = false;
    try {
        gravou = Janela.Executar();
    } catch (...) {
        // Lines may already have been written before the failure, so the screen is reloaded even
        // then. An error of the reload itself is swallowed, since it would hide the one that
        // explains the failure.
        try {
            terminar();
        } catch (...) {
        }
        throw;
    }
    // Kept outside the try, so a failing reload is reported after a good run and is not tried a
    // second time.
    terminar();
    return gravou;
}

// ---- The limit discount

std::optional<Currency> DescontoLimitePercentual(const TKyDBGrid& Grade, DataSet& Linhas)
{
    const Field* campo = Grade.SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("DescontoLimite") || !ComLinha(Linhas))
        return std::nullopt;
    Currency percentual;
    if (!TKyFloatDlg::ClassExecute(agenciaAlp::SDesconto, agenciaAlp::SPercentual, percentual))
        return std::nullopt;
    // The row enters edit after the dialog is accepted, so a cancelled question leaves it
    // untouched. The amount is returned and not written here: a fare of 80.00 at 10 percent gives
    // 8.00.
    Linhas.EnsureEditing();
    return agenciaAlp::PercentualEmCentavos(Linhas.FieldByName(QStringLiteral("Tarifa")).AsCurrency(), percentual);
}

// The line must already be in edit, because the result is written into its fields and left for the
// caller to post.
void AplicarDescontoLimite(SqlConnection& Conexao, TKyZDataSet& Linhas, int Alp_Id, Currency Valor,
                           const TFConsHorarioDlg* Dialogo)
{
    linhasAlp::TConsultaLimite c;
    c.Alp_Id = Alp_Id;
    c.Viagem_Id = Linhas.FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
    c.Tarifa = Linhas.FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    c.Valor = Valor;
    c.Origem_Codigo = Texto(Linhas, "Origem_Codigo");
    c.Destino_Codigo = Texto(Linhas, "Destino_Codigo");
    c.Embarque_Codigo = Texto(Linhas, "Embarque_Codigo");
    c.Desembarque_Codigo = Texto(Linhas, "Desembarque_Codigo");
    // Without a departure in the dialog these fields keep their defaults, and the rule is checked
    // with what the line itself holds.
    if (Dialogo && TemPartidaConsHorario(*Dialogo)) {
        const linhasAlp::TPartidaLinha p = PartidaConsHorario(*Dialogo);
        c.Linha_Codigo = p.Linha_Codigo;
        c.Sentido = p.Sentido;
        c.DataHoraSaida = p.DataHoraSaida;
        c.DataHoraViagem = Dialogo->PegaDado(QStringLiteral("DataHoraViagem")).toDateTime();
        c.Categoria_Codigo = p.Categoria_Codigo;
    }
    const linhasAlp::TLimiteLinha r = linhasAlp::VerificarDescontoLimite(Conexao, c);
    // Written before the refusal is raised, so a refused discount does not stay in the row after
    // the error is shown. An empty fare type leaves the one the row had.
    Linhas.FieldByName(QStringLiteral("DescontoLimite")).setAsCurrency(r.Valor);
    if (!r.TipoTarifa.isEmpty())
        Linhas.ForceValue(QStringLiteral("DescontoLimite_Tipo"), r.TipoTarifa);
    if (!r.Recusa.isEmpty())
        RaiseError(r.Recusa);
}

// ---- Reservations

bool ConfirmarCancelamento(SqlConnection& Conexao, int Reserva_Id)
{
    // Without a discount the reservation may be cancelled with no question. With one, Yes is the
    // default answer, and anything but Yes stops the cancelling.
    return !linhasAlp::ReservaComDesconto(Conexao, Reserva_Id)
           || MessageDlgDef(linhasAlp::SDescontoReserva, mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes;
}

void TransferirReserva(const TChavePassagem& Chave, const std::function<void()>& Recarregar)
{
    try {
        TServico<ITransferenciaPassagem>::Obter().AbrirTransferenciaPassagem(Chave);
    } catch (...) {
        // The transfer may have changed data before it failed, so the screen is read again. A
        // second error from that reading is dropped in favour of the first.
        try {
            Recarregar();
        } catch (...) {
        }
        throw;
    }
    Recarregar();
}

// ---- Issued tickets

bool VincularPassagem(TKyZDataSet& Emitidas, int Alp_Id)
{
    if (Alp_Id == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    TALPPassagem dados;
    // The line's voucher goes into the dialog, and the dialog gives back the line and the ticket
    // that the new row joins.
    dados.ALP_Id = Alp_Id;
    if (!ExecutarALPPassagemDlg(dados))
        return false;
    if (!Emitidas.Active())
        Emitidas.Open();
    Emitidas.Append();
    try {
        Emitidas.ForceValue(QStringLiteral("AlpPassagem_Id"), dados.ALPPassagem_Id);
        Emitidas.ForceValue(QStringLiteral("ALP_Id"), Alp_Id);
        Emitidas.ForceValue(QStringLiteral("MVDQA50_Id"), dados.MVDQA50_Id);
        try {
            Emitidas.Post();
        } catch (const ESqlError& e) {
            // Another workstation linked the same ticket since the dialog looked.
            if (e.ErrorCode() == ErrorDuplicateKey)
                RaiseError(SPassagemVinculadaAlp);
            throw;
        }
    } catch (...) {
        // Reached by the translated duplicate error as well as by the others. Without the cancel
        // the dataset would stay in insert, with a half-made row on the screen.
        Emitidas.Cancel();
        throw;
    }
    return true;
}

} // namespace paginaLinhasAlp
