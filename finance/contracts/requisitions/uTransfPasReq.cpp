/*
 * Builds and drives a two-page wizard that moves tickets between two requisitions. The first page
 * looks each one up by id into a group of edits and a cached record, Dados; advancing checks the
 * pair, reads it again and loads one in-memory list per requisition. Moving tickets changes just
 * those lists, and the database is written on Finish, when the ids left in each list go to
 * TransferirPassagens. Finishing thus relies on the lists and Dados that the advance prepared.
 * When the second requisition is a new one it has no id: 0 stands for it and its manual number is
 * typed.
 */
#include "uTransfPasReq.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "Requisicoes.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QBoxLayout>
#include <QLabel>

namespace transfPasReq {

const QString SConfirma = QStringLiteral("Deseja confirmar a transferência?");
const QString SConcluido = QStringLiteral("Operação concluída com sucesso.");
// The %s takes the caption of the edit left empty.
const QString SEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");

// Heading of a list in two lines: number "4410" and client "ANA" give "Requisição: 4410", then
// "ANA" below it.
QString cabecalho(const QString& Numero, const QString& Cliente)
{
    return QStringLiteral("Requisição: ") + Numero + QLatin1Char('\n') + Cliente;
}

} // namespace transfPasReq

TFTransfPasReq::TFTransfPasReq(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FTransfPasReq"));
    setWindowTitle(QStringLiteral("Transferência de passagens entre requisições"));
    resize(960, 600);
    // Describes one group's box. The Into addresses point into the Grupos member, not into a local
    // copy, so the edits created from these rows stay reachable for the life of the form.
    const auto grupo = [this](int g, const char* nome, const char* titulo) {
        TGrupoRequisicao& r = Grupos[g];
        const bool segundo = g == 1;
        std::vector<TKyLayoutRow> linhas = {
            {.Kind = ckComboEdit,
             .Name = segundo ? "edtRequisicao2_Id" : "edtRequisicao1_Id",
             .Caption = "Identificação",
             .Width = 10,
             .DataType = dtInteger,
             .Into = &r.Id},
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_NumeroManual" : "edtRequisicao1_NumeroManual",
                          .Caption = "Número manual",
                          .Width = 20,
                          .Beside = true,
                          .Into = &r.NumeroManual}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_Cliente" : "edtRequisicao1_Cliente",
                          .Caption = "Cliente",
                          .Into = &r.Cliente}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_DataEmissao" : "edtRequisicao1_DataEmissao",
                          .Caption = "Data emissão",
                          .Width = 11,
                          .Into = &r.DataEmissao}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_Contrato" : "edtRequisicao1_Contrato",
                          .Caption = "Contrato",
                          .Width = 10,
                          .Beside = true,
                          .Into = &r.Contrato}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_AprovadoEm" : "edtRequisicao1_AprovadoEm",
                          .Caption = "Aprovado em",
                          .Width = 18,
                          .Beside = true,
                          .Into = &r.AprovadoEm}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_AprovadoPor" : "edtRequisicao1_AprovadoPor",
                          .Caption = "Aprovado por",
                          .Beside = true,
                          .Into = &r.AprovadoPor}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_Empresa_Id" : "edtRequisicao1_Empresa_Id",
                          .Caption = "Empresa",
                          .Width = 8,
                          .Into = &r.Empresa_Id}),
            LinhaLeitura({.Name = segundo ? "edtRequisicao2_Empresa_Nome" : "edtRequisicao1_Empresa_Nome",
                          .Beside = true,
                          .Into = &r.Empresa_Nome}),
        };
        // The second group alone can stand for a requisition still to be made, so it alone gets
        // the check box.
        if (segundo)
            linhas.push_back({.Kind = ckCheckBox,
                              .Name = "chkNovaRequisicao",
                              .Caption = "Nova requisição",
                              .OnChange = [this](QObject*) { chkNovaRequisicaoClick(); },
                              .Into = &chkNovaRequisicao});
        return TKyLayoutRow{.Kind = ckGroup, .Name = nome, .Caption = titulo, .Rows = linhas};
    };
    MontarPagina(
        this,
        {.Name = "pagMestre",
         .Title = "Requisicões",
         .Subtitle = "Seleção das requisições de passagem e com situação normal para troca de passagens. ",
         .Rows = {grupo(0, "grpRequisicao1", "  1ª Requisição  "), grupo(1, "grpRequisicao2", "  2ª Requisição  ")}});

    pagTransferencia = MontarPagina(this, {.Name = "pagTransferencia",
                                           .Title = "Transferência",
                                           .Subtitle = "Tratamento da transferência de passagens entre requisições.",
                                           .VisibleButtons = {K::Back, K::Finish, K::Cancel},
                                           .EnabledButtons = {K::Back, K::Finish, K::Cancel}});
    // Makes one side of the page and hands its objects back through the reference parameters. Both
    // lists get the same columns, which lets Mover copy a row by field name in either direction.
    const auto lista = [this](TKyClientDataSet*& cds, TKyDataSource*& dts, TKyDBGrid*& grade, QLabel*& titulo,
                              const char* nome) {
        cds = new TKyClientDataSet(this);
        cds->setObjectName(QStringLiteral("cds") + QLatin1String(nome));
        // Id is hidden from the user but needed: Concluir collects it to say which tickets ended
        // on each side. The names must also match the fields of ListarPassagensTransferencia,
        // since carregar copies by name.
        cds->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                    {"Bilhete", ftString, 250, "Bilhete", 40, coSomenteLeitura},
                    {"Valor", ftCurrency, 0, "Valor", 8, coSomenteLeitura},
                    {"Tarifa", ftCurrency, 0, "Tarifa", 8, coSomenteLeitura},
                    {"Seguro", ftCurrency, 0, "Seguro", 8, coSomenteLeitura},
                    {"Adicionais", ftCurrency, 0, "Adicionais", 8, coSomenteLeitura},
                    {"TaxaEmbarque", ftCurrency, 0, "Taxa de embarque", 8, coSomenteLeitura},
                    {"Desconto", ftCurrency, 0, "Desconto", 8, coSomenteLeitura},
                    {"Acrescimo", ftCurrency, 0, "Acréscimo", 8, coSomenteLeitura},
                    {"Tipo", ftString, 20, "Tipo", 10, coSomenteLeitura}});
        for (const char* campo : {"Valor", "Tarifa", "Seguro", "Adicionais", "TaxaEmbarque", "Desconto", "Acrescimo"})
            cds->FieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("#,##0.00"));
        dts = new TKyDataSource(cds, this);
        dts->setObjectName(QStringLiteral("dts") + QLatin1String(nome));
        dts->setAutoEdit(false);
        titulo = new QLabel(pagTransferencia);
        titulo->setObjectName(QStringLiteral("lbl") + QLatin1String(nome));
        grade = new TKyDBGrid(pagTransferencia);
        grade->setObjectName(QStringLiteral("grd") + QLatin1String(nome));
        grade->setReadOnly(true);
        // Rows must not be added or deleted by hand in the grid: a ticket typed in or dropped
        // there would change the ids that Concluir sends.
        grade->setExOptions(grade->ExOptions() >> dgAllowInsert >> dgAllowDelete);
        grade->setDataSource(dts);
    };
    lista(cdsEsquerda, dtsEsquerda, grdEsquerda, lblEsquerda, "Esquerda");
    lista(cdsDireita, dtsDireita, grdDireita, lblDireita, "Direita");
    // The four buttons share Mover and differ in two flags, captured by value because the
    // parameters are gone by the time of a click.
    const auto botao = [this](const char* nome, const char* texto, bool paraDireita, bool todos) {
        auto* b = new TKyButton(pagTransferencia);
        b->setObjectName(QLatin1String(nome));
        b->setText(QString::fromUtf8(texto));
        FEventos.Conectar(b, &QPushButton::clicked, this, [this, paraDireita, todos] { Mover(paraDireita, todos); });
        return b;
    };
    btnMoverEsquerda = botao("btnMoverEsquerda", "Mover para a esquerda", false, false);
    btnMoverTodosEsquerda = botao("btnMoverTodosEsquerda", "Mover todos para a esquerda", false, true);
    btnMoverDireita = botao("btnMoverDireita", "Move para a direita", true, false);
    btnMoverTodosDireita = botao("btnMoverTodosDireita", "Mover todos para a direita", true, true);

    auto* linha = qobject_cast<QBoxLayout*>(pagTransferencia->layout());
    // The cast gives null when the page has no layout yet, so one is made before the lists are
    // added to it.
    if (!linha) {
        linha = new QVBoxLayout(pagTransferencia);
    }
    auto* lado = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(lblEsquerda);
    esquerda->addWidget(grdEsquerda, 1);
    auto* botoes = new QVBoxLayout;
    // Equal stretches above and below the buttons keep them vertically centred between the lists.
    botoes->addStretch(1);
    for (TKyButton* b : {btnMoverEsquerda, btnMoverTodosEsquerda, btnMoverDireita, btnMoverTodosDireita})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(lblDireita);
    direita->addWidget(grdDireita, 1);
    // The left list takes half of the width beside the buttons.
    lado->addLayout(esquerda, 1);
    lado->addLayout(botoes);
    lado->addLayout(direita, 1);
    linha->addLayout(lado, 1);

    FEventos.Ligar(grdEsquerda, &TDBGrid::OnDblClick, [this](TDBGrid&) { Mover(true, false); });
    FEventos.Ligar(grdDireita, &TDBGrid::OnDblClick, [this](TDBGrid&) { Mover(false, false); });
    // Connected after the buttons exist, because AtualizarMovimentos uses them without a null
    // check.
    FEventos.Conectar(dtsEsquerda, &DataSource::dataChange, this, [this](Field*) { AtualizarMovimentos(); });
    FEventos.Conectar(dtsDireita, &DataSource::dataChange, this, [this](Field*) { AtualizarMovimentos(); });
    Assistente->onFinishButtonClick = [this] { Concluir(); };
    // Needs the first page already built, as the lookup is attached to the edits that MontarPagina
    // created.
    ligar(0);
    ligar(1);
    Grupos[1].NumeroManual->setCharCase(ecUpperCase);
    AtualizarMovimentos();
}

bool TFTransfPasReq::NovaRequisicao() const
{
    return chkNovaRequisicao->isChecked();
}

std::vector<TKyEdit*> TFTransfPasReq::TGrupoRequisicao::Bloco() const
{
    // The order is tied to the texts made by colunas in ligar, first to first through eighth to
    // eighth. Change both together, or a value lands in the wrong edit.
    return {NumeroManual, Cliente, DataEmissao, Contrato, AprovadoEm, AprovadoPor, Empresa_Id, Empresa_Nome};
}

// Attaches the lookup to a group's id edit. A typed id goes through Procurar and one picked in the
// search through Buscar; both store the record in Dados besides returning the texts to show, so
// the screen and the record agree.
void TFTransfPasReq::ligar(int Grupo)
{
    // The block of a requisition, in the order of the group's edits.
    const auto colunas = [](const TRequisicaoTransferencia& d) {
        return QStringList{d.NumeroManual,
                           d.Cliente,
                           DateToStr(d.DataEmissao),
                           d.Contrato_Numero,
                           d.AprovadoEm.isZero() ? QString() : DateTimeToStr(d.AprovadoEm),
                           d.AprovadoPor,
                           QString::number(d.Empresa_Id),
                           d.Empresa_Nome};
    };
    // Static because Mensagem receives a bare pointer to these bytes, which must stay valid after
    // this method returns.
    static const QByteArray mensagem = SMsgRequisicaoNaoRegistrada.toUtf8();
    TGrupoRequisicao& g = Grupos[Grupo];
    LigarCodigo(g.Id, g.Bloco(),
                {.Procurar = [this, Grupo, colunas](const Variant& Id) -> std::optional<QStringList> {
                     TRequisicaoTransferencia d;
                     if (!LerRequisicaoTransferencia(DM->Connection, Id.toInt(), d))
                         return std::nullopt;
                     // Stored only after a successful read; when nothing is found, the old record
                     // is dropped by Achado, not here.
                     Grupos[Grupo].Dados = d;
                     return colunas(d);
                 },
                 .Buscar = [this, Grupo, colunas]() -> std::optional<TKyEscolhaCodigo> {
                     TRequisicao p;
                     if (!GetBusca().RequisicaoPassagem(p))
                         return std::nullopt;
                     TRequisicaoTransferencia d;
                     if (!LerRequisicaoTransferencia(DM->Connection, p.Id, d)) {
                         // Refused as if typed.
                         Grupos[Grupo].Id->setAsInteger(p.Id);
                         ValidarId(Grupo);
                         return std::nullopt;
                     }
                     Grupos[Grupo].Dados = d;
                     return TKyEscolhaCodigo{p.Id, colunas(d)};
                 },
                 .Mensagem = mensagem.constData(),
                 .Achado =
                     [this, Grupo](const QStringList& Colunas) {
                         // No columns means no requisition in the group. Resetting Dados keeps an
                         // earlier record from supplying its id to the transfer.
                         if (Colunas.isEmpty())
                             Grupos[Grupo].Dados = TRequisicaoTransferencia();
                     }});
}

void TFTransfPasReq::ValidarId(int Grupo)
{
    // Read again even when the id is unchanged: the requisition may have changed since.
    TKyComboEdit* id = Grupos[Grupo].Id;
    // Runs the handler directly, so the lookup does not depend on the edit gaining or losing
    // focus.
    id->OnValidate(id);
}

void TFTransfPasReq::chkNovaRequisicaoClick()
{
    TGrupoRequisicao& g = Grupos[1];
    const bool nova = NovaRequisicao();
    // Cleared in both directions: a new requisition does not inherit the number of the one shown
    // before, and a typed number does not survive going back to an existing one.
    g.NumeroManual->setText(QString());
    g.NumeroManual->setReadOnly(!nova);
    g.NumeroManual->setFocusPolicy(nova ? Qt::StrongFocus : Qt::NoFocus);
    g.Id->setEnabled(!nova);
    if (nova) {
        g.Id->setText(QString());
        // The record goes together with the id and the texts, so nothing of the earlier
        // requisition remains behind blank edits.
        g.Dados = TRequisicaoTransferencia();
        for (TKyEdit* e : g.Bloco())
            if (e != g.NumeroManual)
                e->setText(QString());
    } else {
        // The id was blanked and disabled when the box was ticked, so this validates an empty id
        // and leaves the group cleared until the user picks one.
        ValidarId(1);
    }
}

void TFTransfPasReq::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Worked out before the base call, which receives ToPage by reference and could change it.
    const bool avancando = Assistente->activePage() == pagMestre && ToPage == pagTransferencia;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Each advance loads the lists again from the database, so moves not yet finished are lost by
    // going back and advancing once more.
    if (avancando)
        PrepararTransferencia();
}

void TFTransfPasReq::PrepararTransferencia()
{
    using namespace transfPasReq;
    // A blank id counts as 0, which the checks below can then treat as no requisition.
    const int id1 = Grupos[0].Id->Text().trimmed().isEmpty() ? 0 : Grupos[0].Id->AsInteger();
    const int id2 = Grupos[1].Id->Text().trimmed().isEmpty() ? 0 : Grupos[1].Id->AsInteger();
    // With a new requisition there is no second id to compare, so the pair check is replaced by
    // two simpler ones: a first requisition and a manual number that is not just spaces.
    if (NovaRequisicao()) {
        if (id1 <= 0)
            RaiseError(SMsgDuasRequisicoes);
        if (Grupos[1].NumeroManual->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(Grupos[1].NumeroManual, SEmBranco, {Grupos[1].NumeroManual->LabelCaption()});
    } else {
        VerificarTransferencia(DM->Connection, id1, id2);
    }
    // Both requisitions as they stand now.
    ValidarId(0);
    // Skipped for a new requisition: validating its blank id would clear the group, including the
    // manual number just typed.
    if (!NovaRequisicao())
        ValidarId(1);
    carregar(*cdsEsquerda, id1);
    carregar(*cdsDireita, NovaRequisicao() ? 0 : id2);
    const TRequisicaoTransferencia& r1 = Grupos[0].Dados;
    // For a new requisition the left heading shows the first one's id instead of its manual
    // number, and the right one borrows the first one's client, since the second group's Dados is
    // empty.
    lblEsquerda->setText(cabecalho(NovaRequisicao() ? QString::number(r1.Id) : r1.NumeroManual, r1.Cliente));
    lblDireita->setText(NovaRequisicao() ? cabecalho(Grupos[1].NumeroManual->Text().trimmed(), r1.Cliente)
                                         : cabecalho(Grupos[1].Dados.NumeroManual, Grupos[1].Dados.Cliente));
    AtualizarMovimentos();
}

void TFTransfPasReq::carregar(TKyClientDataSet& Lista, int Requisicao_Id)
{
    const DisabledControls quieto(Lista);
    // Emptied first, or advancing a second time would list each ticket twice.
    Lista.EmptyDataSet();
    const auto q = ListarPassagensTransferencia(DM->Connection, Requisicao_Id);
    for (q->First(); !q->Eof(); q->Next()) {
        Lista.Append();
        // The list's own columns drive the copy, so the query must return each of them by name.
        // ForceValue is used because the columns are read-only.
        for (const auto& f : Lista.Fields())
            Lista.ForceValue(*f, q->FieldByName(f->FieldName()).Value());
        Lista.Post();
    }
    Lista.First();
}

void TFTransfPasReq::Mover(bool ParaDireita, bool Todos)
{
    TKyClientDataSet& de = ParaDireita ? *cdsEsquerda : *cdsDireita;
    TKyClientDataSet& para = ParaDireita ? *cdsDireita : *cdsEsquerda;
    do {
        if (!de.Active() || de.IsEmpty())
            break;
        para.Append();
        for (const auto& f : para.Fields())
            para.ForceValue(*f, de.FieldByName(f->FieldName()).Value());
        para.Post();
        // Deleted only after the copy is posted, so an error while copying leaves the ticket in
        // its source list.
        de.Delete();
    } while (Todos);
    AtualizarMovimentos();
}

void TFTransfPasReq::AtualizarMovimentos()
{
    // Each pair of buttons depends on the list it takes from: moving right needs a ticket on the
    // left, and the reverse.
    const auto tem = [](const TKyClientDataSet* l) { return l && l->Active() && !l->IsEmpty(); };
    btnMoverDireita->setEnabled(tem(cdsEsquerda));
    btnMoverTodosDireita->setEnabled(tem(cdsEsquerda));
    btnMoverEsquerda->setEnabled(tem(cdsDireita));
    btnMoverTodosEsquerda->setEnabled(tem(cdsDireita));
}

void TFTransfPasReq::Concluir()
{
    using namespace transfPasReq;
    // No is the default button, and any answer but Yes leaves the lists as they are.
    if (MessageDlgDef(SConfirma, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // Collects the whole list in its present order, not just the tickets that were moved, so the
    // two results describe the complete final split.
    const auto ids = [](TKyClientDataSet& l) {
        QList<int> r;
        const DisabledControls quieto(l, DisabledControls::RestoreCursor);
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName(QStringLiteral("Id")).AsInteger();
        return r;
    };
    TTransferencia t;
    // Taken from the record read on advancing, not from the edit's text.
    t.Requisicao1 = Grupos[0].Dados.Id;
    t.Requisicao2 = NovaRequisicao() ? 0 : Grupos[1].Dados.Id;
    t.NumeroManualNova = Grupos[1].NumeroManual->Text();
    t.Seccionamento_Id = GetSession().GetAsInteger(QStringLiteral("Seccionamento_Id"));
    t.Usuario_Id = GetSession().GetAsInteger(QStringLiteral("Usuario_Id"));
    t.Esquerda = ids(*cdsEsquerda);
    t.Direita = ids(*cdsDireita);
    // Comes before the message and the clearing, so an error raised here leaves both lists as the
    // user arranged them.
    TransferirPassagens(DM->Connection, t);
    InfoMsg(SConcluido);
    cdsEsquerda->EmptyDataSet();
    cdsDireita->EmptyDataSet();
    // Going back does not count as advancing in AssistenteActivePageChanging, so nothing is loaded
    // until the user moves forward again.
    Assistente->setActivePage(pagMestre);
}

TFTransfPasReq* ExibirTransfPasReq()
{
    return ShowForm<TFTransfPasReq>(nullptr);
}
