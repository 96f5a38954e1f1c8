// The tele-sale screen's itinerary and tickets pages: the navigators, the grid with its limit
// discount, the limit warning, the open and reserved lines, the delete, the reservations'
// commands and the issued tickets. The rules are LinhasAlp's and TeleVenda's.

#include "uAlpTeleVenda.h"

#include "AgenciaAlp.h"
#include "AlpModelo.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyExtCtrls.h"
#include "KyControlKeys.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"
#include "LinhasAlp.h"
#include "PartidaConsHorario.h"
#include "TeleVenda.h"
#include "uALPPassagemDlg.h"
#include "uAlpAgenciaAdicionalTarifa.h"
#include "uAlpAgenciaDesconto.h"
#include "uAlpTelevendaPassageiroDlg.h"
#include "uConsHorarioDlg.h"
#include "uDetalhePassagem.h"
#include "uFrameVizoPoltrona.h"
#include "uMsgDadosDlg.h"
#include "uReservarPoltrona.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>

#include <memory>

// Named, not anonymous: the library is compiled in batches of files.
namespace telaTeleVendaItinerarios {

bool tiDireito(const char* acao)
{
    return DM->ActionList.Permitido(QString::fromLatin1(acao));
}

bool tiComLinha(const DataSet& ds)
{
    return ds.Active() && !ds.IsEmpty() && ds.State() != TDataSetState::dsInsert;
}

QString tiTexto(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

TChavePassagem tiChave(const DataSet& ds, const char* empresa, const char* numero)
{
    return TChavePassagem::De(tiTexto(ds, empresa), tiTexto(ds, "Modelo"), tiTexto(ds, "Serie"), tiTexto(ds, numero));
}

} // namespace telaTeleVendaItinerarios

using namespace telaTeleVendaItinerarios;

// ---- The pages

void TFAlpTeleVenda::criarItinerarios()
{
    QStyle* estilo = style();
    auto* nav = findChild<TKywwDBNavigator*>(QStringLiteral("navItinerarios"));
    navItinerariosNovo = nav->InsertButton(QStringLiteral("navItinerariosNovo"), QStringLiteral("Novo"),
                                           estilo->standardIcon(QStyle::SP_FileIcon), nbsPost);
    navItinerariosNovo->OnClick = [this](QObject*) { navItinerariosNovoClick(); };
    navItinerariosExcluir = nav->InsertButton(QStringLiteral("navItinerariosExcluir"), QStringLiteral("Excluir"),
                                              estilo->standardIcon(QStyle::SP_TrashIcon), nbsPost);
    navItinerariosExcluir->OnClick = [this](QObject*) { navItinerariosExcluirClick(); };
    navItinerariosSalvar = nav->Button(nbsPost);
    nav->Button(nbsRefresh)->OnClick = [this](QObject*) { RecarregarItinerarios(linhaAtual()); };
    navItinerariosDescontos = nav->AddButton(QStringLiteral("navItinerariosDescontos"), QStringLiteral("Descontos"),
                                             estilo->standardIcon(QStyle::SP_FileDialogListView));
    navItinerariosDescontos->OnClick = [this](QObject*) { navItinerariosDescontosClick(); };
    navItinerariosAdicional = nav->AddButton(QStringLiteral("navItinerariosAdicional"), QStringLiteral("Adicional"),
                                             estilo->standardIcon(QStyle::SP_FileDialogContentsView));
    navItinerariosAdicional->OnClick = [this](QObject*) { navItinerariosAdicionalClick(); };
    navItinerariosPassageiros =
        nav->AddButton(QStringLiteral("navItinerariosPassageiros"), QStringLiteral("Passageiros"),
                       estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    navItinerariosPassageiros->OnClick = [this](QObject*) { navItinerariosPassageirosClick(); };

    auto* navReserva = findChild<TKywwDBNavigator*>(QStringLiteral("navReserva"));
    navReservaFazer = navReserva->AddButton(QStringLiteral("navReservaFazer"), QStringLiteral("Fazer reservas"),
                                            estilo->standardIcon(QStyle::SP_FileDialogNewFolder));
    navReservaFazer->OnClick = [this](QObject*) { navReservaFazerClick(); };
    navReservaDetalhes = navReserva->AddButton(QStringLiteral("navReservaDetalhes"), QStringLiteral("Detalhes"),
                                               estilo->standardIcon(QStyle::SP_FileDialogInfoView));
    navReservaDetalhes->OnClick = [this](QObject*) { navReservaDetalhesClick(); };
    navReservaCancelar = navReserva->AddButton(QStringLiteral("navReservaCancelar"), QStringLiteral("Cancelar"),
                                               estilo->standardIcon(QStyle::SP_DialogCancelButton));
    navReservaCancelar->OnClick = [this](QObject*) { navReservaCancelarClick(); };
    navReservaTransferir = navReserva->AddButton(QStringLiteral("navReservaTransferir"), QStringLiteral("Transferir"),
                                                 estilo->standardIcon(QStyle::SP_ArrowRight));
    navReservaTransferir->OnClick = [this](QObject*) { navReservaTransferirClick(); };
    // Ticket management's dialogs: offered while it is in the program.
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(navReservaDetalhes));
    VincularServico<ICancelarReserva>(static_cast<QAbstractButton*>(navReservaCancelar));
    VincularServico<ITransferenciaPassagem>(static_cast<QAbstractButton*>(navReservaTransferir));

    auto* navEmitida = findChild<TKywwDBNavigator*>(QStringLiteral("navPassagem"));
    navPassagemNovo = navEmitida->InsertButton(QStringLiteral("navPassagemNovo"), QStringLiteral("Novo"),
                                               style()->standardIcon(QStyle::SP_FileIcon), nbsCancel);
    navPassagemNovo->OnClick = [this](QObject*) { navPassagemNovoClick(); };
    navPassagemExcluir = navEmitida->InsertButton(QStringLiteral("navPassagemExcluir"), QStringLiteral("Excluir"),
                                                  style()->standardIcon(QStyle::SP_TrashIcon), nbsCancel);
    navPassagemExcluir->OnClick = [this](QObject*) {
        if (tiComLinha(*dsPassagem))
            dsPassagem->Delete();
    };
    navPassagemDetalhes = navEmitida->AddButton(QStringLiteral("navPassagemDetalhes"), QStringLiteral("Detalhes"),
                                                style()->standardIcon(QStyle::SP_FileDialogInfoView));
    navPassagemDetalhes->OnClick = [this](QObject*) { navPassagemDetalhesClick(); };
    VincularServico<IDetalhePassagem>(static_cast<QAbstractButton*>(navPassagemDetalhes));

    // Only the limit discount is typed in the grid; its button computes it from a percentage.
    grdItinerarios->setReadOnly(false);
    grdItinerarios->SetButtonStyle(QStringLiteral("DescontoLimite"), cbsEllipsis);
    grdItinerarios->OnEditButtonClick = [this](TDBGrid&) {
        KyControlKeys::guarded([this] { grdItinerariosEditButtonClick(); });
    };

    // The limit warning and the lines' total, under the grid.
    lblLimite = new QLabel(pagItinerario);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    lblLimite->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblTotal = new QLabel(pagItinerario);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(lblLimite);
    barra->addStretch(1);
    barra->addWidget(lblTotal);
    if (auto* pagina = qobject_cast<QBoxLayout*>(pagItinerario->layout())) {
        const int grade = pagina->indexOf(grdItinerarios);
        pagina->insertLayout(grade >= 0 ? grade + 1 : pagina->count(), barra);
    } else {
        delete barra;
    }

    for (DataSource* s : {static_cast<DataSource*>(dtsItinerario), static_cast<DataSource*>(dtsReserva),
                          static_cast<DataSource*>(dtsPassagem)}) {
        connect(s, &DataSource::dataChange, this, [this] { atualizarItinerarios(); });
        connect(s, &DataSource::stateChange, this, [this] { atualizarItinerarios(); });
    }
}

void TFAlpTeleVenda::ligarItinerarios()
{
    SqlConnection& conexao = *dsMestre->Connection();
    // Lines come through "Novo" and go through "Excluir" only.
    dsItinerario->BeforeInsert = [](DataSet&) { throw EAbort(); };
    dsItinerario->BeforeDelete = [](DataSet&) { throw EAbort(); };
    // The right to reserve seats lets its holder change a line of a closed tele-sale.
    dsItinerario->BeforeEdit = [this](DataSet&) {
        if (!tiDireito("actTelevendaFazerReserva"))
            VerificarAlteracao(AlpAtual());
    };
    dsItinerario->BeforePost = [this](DataSet&) {
        if (!tiDireito("actIncluirItinerarioTelevenda"))
            throw EAbort();
        if (!tiDireito("actTelevendaFazerReserva"))
            VerificarAlteracao(AlpAtual());
    };
    // The limit discount's row and the boarding stops, in the post's own transaction.
    dsItinerario->AfterUpdate = [&conexao](DataSet& ds, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const int id = ds.FieldByName(QStringLiteral("Id")).AsInteger();
        linhasAlp::GravarDescontoLimite(conexao, id, ds.FieldByName(QStringLiteral("DescontoLimite")).AsCurrency(),
                                        ds.FieldByName(QStringLiteral("DescontoLimite_Tipo")).AsString());
        linhasAlp::GravarRecursoLinha(conexao, id, ds.FieldByName(QStringLiteral("Seccionamento_Id_Embarque")).AsInteger(),
                                      ds.FieldByName(QStringLiteral("Seccionamento_Id_Desembarque")).AsInteger());
    };
    dsItinerario->AfterPost = [this](DataSet&) {
        // The line's derived parts, the tele-sale's totals and the limit follow what was written.
        QMetaObject::invokeMethod(this, [this] { RecarregarItinerarios(linhaAtual()); }, Qt::QueuedConnection);
    };
    dsReserva->BeforeInsert = [](DataSet&) { throw EAbort(); };
    dsReserva->BeforeEdit = [](DataSet&) { throw EAbort(); };
    dsReserva->BeforeDelete = [](DataSet&) { throw EAbort(); };
}

int TFAlpTeleVenda::linhaAtual() const
{
    return tiComLinha(*dsItinerario) ? dsItinerario->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
}

void TFAlpTeleVenda::atualizarItinerarios()
{
    if (!navItinerariosNovo)
        return;
    const bool linha = tiComLinha(*dsItinerario);
    const bool reserva = tiComLinha(*dsReserva);
    navItinerariosNovo->setEnabled(AlpAtual() > 0 && tiDireito("actIncluirItinerarioTelevenda"));
    navItinerariosExcluir->setEnabled(linha && tiDireito("actExcluirItinerarioTelevenda"));
    navItinerariosDescontos->setEnabled(linha);
    navItinerariosAdicional->setEnabled(linha);
    navItinerariosPassageiros->setEnabled(linha);
    const bool fazer = tiDireito("actTelevendaFazerReserva");
    navReservaFazer->setVisible(fazer);
    navReservaFazer->setEnabled(fazer && linha);
    navReservaDetalhes->setEnabled(reserva && TServico<IDetalhePassagem>::Registrado());
    navReservaCancelar->setEnabled(reserva && TServico<ICancelarReserva>::Registrado());
    navReservaTransferir->setEnabled(reserva && tiDireito("actTransferirReservaTelevenda")
                                     && TServico<ITransferenciaPassagem>::Registrado());
    navPassagemNovo->setEnabled(AlpAtual() > 0 && tiDireito("actIncluirPassagemTelevenda"));
    navPassagemExcluir->setEnabled(tiComLinha(*dsPassagem) && tiDireito("actExcluirPassagemTelevenda"));
    navPassagemDetalhes->setEnabled(tiComLinha(*dsPassagem) && TServico<IDetalhePassagem>::Registrado());
}

void TFAlpTeleVenda::RecarregarItinerarios(int Linha_Id)
{
    if (AlpAtual() > 0)
        dsMestre->RefreshRecord();
    if (dsItinerario->Active()) {
        if (dsItinerario->IsEditing())
            dsItinerario->Cancel();
        dsItinerario->RefreshAll();
        if (Linha_Id > 0)
            dsItinerario->Locate(QStringLiteral("Id"), Linha_Id);
    }
    if (dsReserva->Active())
        dsReserva->RefreshAll();
    AtualizarLimite();
    HabilitarPaginas();
    AplicarPermissoes();
}

int TFAlpTeleVenda::ContarReservasAtivas(int Linha_Id)
{
    return televenda::ContarReservasAtivas(*dsMestre->Connection(), Linha_Id);
}

TFConsHorarioDlg* TFAlpTeleVenda::ConsHorario()
{
    if (!FConsHorario) {
        FConsHorario = CreateForm<TFConsHorarioDlg>(this);
        FConsHorario->setWindowTitle(televenda::STituloConsHorario + FConsHorario->windowTitle());
    }
    return FConsHorario;
}

// ---- A new line

void TFAlpTeleVenda::navItinerariosNovoClick()
{
    VerificarSalvar();
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    VerificarAlteracao(alp);
    if (MessageDlgDef(linhasAlp::SReservarPoltrona, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes)
        NovoItinerarioReservado();
    else
        NovoItinerarioAberto();
}

void TFAlpTeleVenda::VerificarHorario()
{
    TFConsHorarioDlg* d = ConsHorario();
    if (!TemPartidaConsHorario(*d))
        throw EAbort();
    linhasAlp::VerificarHorarioPartida(*dsMestre->Connection(), PartidaConsHorario(*d));
}

void TFAlpTeleVenda::NovoItinerarioAberto()
{
    SqlConnection& conexao = *dsMestre->Connection();
    if (AlpAtual() == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    VerificarSalvar();
    dsMestre->RefreshRecord();
    const int alpId = AlpAtual();
    const alpModelo::TAlp alp = linhasAlp::VerificarAlpAberta(conexao, alpId);
    TFConsHorarioDlg* d = ConsHorario();
    d->Assistente->setActivePage(d->pagMestre);
    d->HabilitarAgencia(false);
    d->MinMarcacaoPoltrona = 0;
    d->MaxMarcacaoPoltrona = 0;
    d->IncluirCarroDigitado = true;
    QWidget* ocultos[] = {d->pnlVizo, d->pnlPoltronasEspeciais, d->grdMarcacao, d->splPassagens};
    for (QWidget* w : ocultos)
        if (w)
            w->setVisible(false);
    d->MarcacaoIdosoParcial = alp.Idoso;
    d->OnConfirmar = [this](QObject*) { VerificarHorario(); };
    if (d->ShowModal() != mrOk || !TemPartidaConsHorario(*d))
        return;

    int quantidade = 1;
    if (!TKyIntDlg::ClassExecute(linhasAlp::SNovoItinerario, linhasAlp::SQuantidade, 1, 50, quantidade))
        return;
    const linhasAlp::TPartidaLinha p = PartidaConsHorario(*d);
    if (p.Conexao_Id != 0)
        RaiseError(linhasAlp::SConexaoAberta);
    const QStringList categorias = linhasAlp::CategoriasPartida(p, d->FrameVizoPoltrona->Categoria_Codigo);
    QString categoria = categorias.value(0);
    if (categorias.size() >= 2) {
        TKyClientDataSet tabela;
        linhasAlp::PreencherCategorias(tabela, alp, p, categorias);
        if (!MsgDadosSelecionar(&tabela, 680, 300, linhasAlp::SSelecioneCategoria, QString()))
            RaiseError(linhasAlp::SCategoriaInvalida);
        categoria = tabela.FieldByName(QStringLiteral("Categoria_Codigo")).AsString();
    }
    const int id = linhasAlp::CriarLinhaAberta(conexao, alpId, quantidade, p, categoria);
    // The line is written whatever the passengers' dialog answers: they may be named later.
    auto recarregar = qScopeGuard([this, id] { RecarregarItinerarios(id); });
    ExecutarPassageiroTelevendaDlg(id, quantidade, alp.Confirmada, this);
}

void TFAlpTeleVenda::NovoItinerarioReservado()
{
    SqlConnection& conexao = *dsMestre->Connection();
    const int alpId = AlpAtual();
    const alpModelo::TAlp alp = alpModelo::LerAlp(conexao, alpId);
    const linhasAlp::TLinhaAlp atual = linhasAlp::LerLinha(conexao, linhaAtual());
    std::unique_ptr<TFReservarPoltrona> janela(CreateForm<TFReservarPoltrona>(this));
    janela->PodeSobreporReserva = false;
    janela->AlpTelevenda = true;
    janela->NumAlpTelevenda = alpId;
    janela->MarcacaoIdosoParcial = alp.Idoso;
    janela->MinReserva = 1;
    janela->MaxReserva = atual.Existe ? atual.Quantidade - atual.ReservasVivas : 0;
    janela->Agencia = alp.AgenciaEmitente_Codigo;
    // Seats added to a line with reservations keep the category of its newest one.
    if (atual.ReservasVivas > 0) {
        janela->CategoriaZVD = atual.CategoriaReserva;
        janela->CategoriaZVD_ValidarPelaReservaAnterior = 1;
    }
    reservar(*janela, 0);
}

void TFAlpTeleVenda::GravarReservaItinerario(QObject*, int Reserva_Id, int ConexaoViagem_Id,
                                             const QString& ConexaoEmbarque, const QString& ConexaoDesembarque)
{
    if (!FReservas)
        RaiseError(alpModelo::SNenhumRegistro);
    FReservas->Gravar(Reserva_Id, ConexaoViagem_Id, ConexaoEmbarque, ConexaoDesembarque);
}

bool TFAlpTeleVenda::reservar(TFReservarPoltrona& Janela, int LinhaSubstituida_Id)
{
    FReservas = std::make_shared<linhasAlp::TReservaLinhasAlp>(AlpAtual(), LinhaSubstituida_Id);
    Janela.OnGravar = [this](QObject* Sender, int Reserva_Id, int ConexaoViagem_Id, const QString& Embarque,
                             const QString& Desembarque) {
        GravarReservaItinerario(Sender, Reserva_Id, ConexaoViagem_Id, Embarque, Desembarque);
    };
    const auto terminar = [this] {
        const int linha = FReservas && !FReservas->Linhas().isEmpty() ? FReservas->Linhas().last() : linhaAtual();
        FReservas.reset();
        RecarregarItinerarios(linha);
    };
    bool gravou = false;
    try {
        gravou = Janela.Executar();
    } catch (...) {
        try {
            terminar();
        } catch (...) {
        }
        throw;
    }
    terminar();
    return gravou;
}

// ---- Deleting a line

void TFAlpTeleVenda::navItinerariosExcluirClick()
{
    const int id = linhaAtual();
    if (id == 0)
        return;
    if (dsItinerario->IsEditing())
        dsItinerario->Cancel();
    SqlConnection& conexao = *dsMestre->Connection();
    if (televenda::LinhaComReservaNormal(conexao, id)) {
        InfoMsg(televenda::SReservaVinculada);
        return;
    }
    televenda::ExcluirItinerario(conexao, id);
    RecarregarItinerarios();
}

// ---- The line's details

void TFAlpTeleVenda::navItinerariosDescontosClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaDesconto(id);
}

void TFAlpTeleVenda::navItinerariosAdicionalClick()
{
    if (const int id = linhaAtual())
        ExibirAlpAgenciaAdicionalTarifa(id);
}

void TFAlpTeleVenda::navItinerariosPassageirosClick()
{
    const int id = linhaAtual();
    if (id == 0)
        return;
    ExecutarPassageiroTelevendaDlg(id, dsItinerario->FieldByName(QStringLiteral("Quantidade")).AsInteger(),
                                   dsMestre->FieldByName(QStringLiteral("Confirmada")).AsInteger() == 1, this);
}

// ---- The limit discount

void TFAlpTeleVenda::grdItinerariosEditButtonClick()
{
    const Field* campo = grdItinerarios->SelectedField();
    if (!campo || campo->FieldName() != QLatin1String("DescontoLimite") || linhaAtual() == 0)
        return;
    Currency percentual;
    if (!TKyFloatDlg::ClassExecute(agenciaAlp::SDesconto, agenciaAlp::SPercentual, percentual))
        return;
    dsItinerario->EnsureEditing();
    VerificarDescontoLimite(
        agenciaAlp::PercentualEmCentavos(dsItinerario->FieldByName(QStringLiteral("Tarifa")).AsCurrency(), percentual));
}

void TFAlpTeleVenda::DescontoLimiteSetText(Field& Sender, const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        Sender.Clear();
        return;
    }
    VerificarDescontoLimite(StrToCurr(t));
}

void TFAlpTeleVenda::VerificarDescontoLimite(Currency Valor)
{
    DataSet& ds = *dsItinerario;
    linhasAlp::TConsultaLimite c;
    c.Alp_Id = AlpAtual();
    c.Viagem_Id = ds.FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
    c.Tarifa = ds.FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    c.Valor = Valor;
    c.Origem_Codigo = tiTexto(ds, "Origem_codigo");
    c.Destino_Codigo = tiTexto(ds, "Destino_Codigo");
    c.Embarque_Codigo = tiTexto(ds, "Embarque_Codigo");
    c.Desembarque_Codigo = tiTexto(ds, "Desembarque_Codigo");
    // The schedule dialog's current departure, when it has one, gives the sale date and the
    // vehicle type.
    if (FConsHorario && TemPartidaConsHorario(*FConsHorario)) {
        const linhasAlp::TPartidaLinha p = PartidaConsHorario(*FConsHorario);
        c.Linha_Codigo = p.Linha_Codigo;
        c.Sentido = p.Sentido;
        c.DataHoraSaida = p.DataHoraSaida;
        c.DataHoraViagem = FConsHorario->PegaDado(QStringLiteral("DataHoraViagem")).toDateTime();
        c.Categoria_Codigo = p.Categoria_Codigo;
    }
    const linhasAlp::TLimiteLinha r = linhasAlp::VerificarDescontoLimite(*dsMestre->Connection(), c);
    ds.FieldByName(QStringLiteral("DescontoLimite")).setAsCurrency(r.Valor);
    if (!r.TipoTarifa.isEmpty())
        dsItinerario->ForceValue(QStringLiteral("DescontoLimite_Tipo"), r.TipoTarifa);
    if (!r.Recusa.isEmpty())
        RaiseError(r.Recusa);
}

// ---- Reservations

void TFAlpTeleVenda::navReservaFazerClick()
{
    VerificarSalvar();
    const int alpId = AlpAtual();
    if (alpId == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    SqlConnection& conexao = *dsMestre->Connection();
    const linhasAlp::TLinhaAlp l = linhasAlp::LerLinha(conexao, linhaAtual());
    if (!l.Existe)
        RaiseError(linhasAlp::SDefinirItinerario);
    if (l.ReservasVivas >= l.Quantidade)
        RaiseError(linhasAlp::STodasReservas);
    const alpModelo::TAlp alp = alpModelo::LerAlp(conexao, alpId);
    std::unique_ptr<TFReservarPoltrona> janela(CreateForm<TFReservarPoltrona>(this));
    janela->PodeSobreporReserva = false;
    janela->AlpTelevenda = true;
    janela->NumAlpTelevenda = alpId;
    janela->MinReserva = 1;
    janela->MaxReserva = l.Quantidade - l.ReservasVivas;
    janela->Origem = l.Origem_Codigo;
    janela->Destino = l.Destino_Codigo;
    janela->Embarque = l.Embarque_Codigo;
    janela->Desembarque = l.Desembarque_Codigo;
    janela->Agencia = alp.AgenciaEmitente_Codigo;
    // The open line gives way to the reserved ones inside the reservation's own save.
    reservar(*janela, l.Id);
}

void TFAlpTeleVenda::navReservaDetalhesClick()
{
    if (!tiComLinha(*dsReserva))
        return;
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(tiChave(*dsReserva, "Codigo", "Bilhete"));
}

void TFAlpTeleVenda::navReservaCancelarClick()
{
    if (!tiComLinha(*dsReserva))
        return;
    VerificarAlteracao(AlpAtual());
    SqlConnection& conexao = *dsMestre->Connection();
    const int linha = linhaAtual();
    if (linhasAlp::ReservaComDesconto(conexao, dsReserva->FieldByName(QStringLiteral("MVDQA50_Id")).AsInteger())
        && MessageDlgDef(linhasAlp::SDescontoReserva, mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        return;
    if (!TServico<ICancelarReserva>::Obter().CancelarReserva(tiChave(*dsReserva, "Codigo", "Bilhete")))
        return;
    RecarregarItinerarios(linha);
}

void TFAlpTeleVenda::navReservaTransferirClick()
{
    if (!tiComLinha(*dsReserva))
        return;
    const int linha = linhaAtual();
    auto recarregar = qScopeGuard([this, linha] {
        try {
            RecarregarItinerarios(linha);
        } catch (...) {
        }
    });
    TServico<ITransferenciaPassagem>::Obter().AbrirTransferenciaPassagem(tiChave(*dsReserva, "Codigo", "Bilhete"));
}

// ---- Issued tickets

void TFAlpTeleVenda::navPassagemNovoClick()
{
    const int alp = AlpAtual();
    if (alp == 0)
        RaiseError(alpModelo::SNenhumRegistro);
    TALPPassagem dados;
    dados.ALP_Id = alp;
    if (!ExecutarALPPassagemDlg(dados))
        return;
    if (!dsPassagem->Active())
        dsPassagem->Open();
    dsPassagem->Append();
    try {
        dsPassagem->ForceValue(QStringLiteral("ALPPassagem_Id"), dados.ALPPassagem_Id);
        dsPassagem->ForceValue(QStringLiteral("ALP_Id"), alp);
        dsPassagem->ForceValue(QStringLiteral("MVDQA50_Id"), dados.MVDQA50_Id);
        dsPassagem->Post();
    } catch (...) {
        dsPassagem->Cancel();
        throw;
    }
}

void TFAlpTeleVenda::navPassagemDetalhesClick()
{
    if (!tiComLinha(*dsPassagem))
        return;
    TServico<IDetalhePassagem>::Obter().AbrirDetalhePassagem(tiChave(*dsPassagem, "Empresa", "Bilhete"));
}
