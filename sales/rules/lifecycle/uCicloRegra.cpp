/*
 * Puts the shared rule life cycle on a registry's form: it builds the frequency and situation
 * pages, adds the two menu commands and hangs the pending-only guard on the master and on the
 * lists. The pages have to be created before Preparar, which describes and connects whichever of
 * them exist. Guards meet in VerificarAlterar, which asks the database rather than the screen,
 * once before editing starts and again inside the write. Confirming and returning to pending check
 * first, ask, take the password, and then call the transactional functions that check again on the
 * locked row. Both end in DepoisMudarSituacao, on success and on failure, so the screen follows
 * what was really stored.
 */
#include "uCicloRegra.h"

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SqlConnection.h"
#include "uBaseAssDB.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uListaFrequencias.h"
#include "uListaVigencias.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QMenu>

namespace {

int usuario()
{
    return GetSession().GetAsInteger(QStringLiteral("Usuario_Id"));
}

} // namespace

// Form is also the QObject parent, so this object is deleted with the form and must not be owned
// elsewhere.
TCicloRegra::TCicloRegra(TFBaseAssDB* Form, const TVariacaoRegra& Variacao)
    : QObject(Form), F(Form), FVariacao(Variacao)
{
    setObjectName(QStringLiteral("CicloRegra"));
}

TCicloRegra::~TCicloRegra() = default;

// The Id of the rule on screen, or 0 when the master is closed, empty or inserting. A row being
// inserted counts as no rule because nothing is stored yet that could be locked or hold children.
// Callers must treat 0 as a case of its own: VerificarAlterar lets it pass, while the delete and
// "Voltar pendente" refuse it.
int TCicloRegra::RegraAtual() const
{
    TKyZDataSet* m = F->dsMestre;
    if (!m->Active() || m->IsEmpty() || m->State() == TDataSetState::dsInsert)
        return 0;
    return m->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Reads the flag from the row on screen, which may lag behind another workstation. It suits
// display and enabling; a write has to go through VerificarAlterar, which reads the stored flag.
bool TCicloRegra::Confirmado() const
{
    TKyZDataSet* m = F->dsMestre;
    return m->Active() && !m->IsEmpty() && m->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 1;
}

// A scalar subquery giving the rule's current situation, for use as a field origin. The highest Id
// is the latest row: with situation rows 4 and 9 it yields the one of 9, and NULL when the rule
// has none. It refers to the rule table by its own name, so the surrounding query must not alias
// that table.
QByteArray TCicloRegra::OrigemSituacao() const
{
    return QByteArray("(SELECT Situacao FROM ") + FVariacao.TabelaSituacao + " WHERE " + FVariacao.ColunaRegra + " = "
           + FVariacao.TabelaRegra + ".Id ORDER BY Id DESC LIMIT 1)";
}

// Builds the page of one kind of frequency, with the periods of the selected frequency below it.
// The variation must name the link table of that kind, since dataset, control names and period
// test all derive from it. The result is kept in FViagem or FVenda, where Preparar finds it.
TCicloRegra::TFrequencias& TCicloRegra::CriarPaginaFrequencia(bool Viagem, const char* Titulo, const char* Subtitulo)
{
    std::unique_ptr<TFrequencias>& alvo = Viagem ? FViagem : FVenda;
    alvo = std::make_unique<TFrequencias>();
    TFrequencias& f = *alvo;
    f.Tabela = Viagem ? FVariacao.FrequenciaViagem : FVariacao.FrequenciaVenda;
    const QByteArray tabela(f.Tabela);
    // The layout and the metadata take plain char pointers, so each composed name is stored in
    // FNomes and the pointer goes into that stored copy. A pointer into the temporary QByteArray
    // would dangle as soon as the expression ended.
    const auto nome = [this](const QByteArray& n) { return FNomes.emplace_back(n).constData(); };
    f.DS = F->CriarDetalhe(f.Tabela, f.Fonte, QLatin1String(FVariacao.ColunaRegra));
    f.DSVigencia = F->CriarDetalhe(nome(tabela + "Vigencia"), f.FonteVigencia, QStringLiteral("Frequencia_Id"));
    // The periods hang on the selected frequency, not on the rule: their master is moved to the
    // frequency source and linked by Frequencia_Id, so they follow the cursor of the upper grid.
    f.DSVigencia->setMasterSource(f.Fonte);
    f.DSVigencia->setMasterFields(QStringLiteral("Frequencia_Id"));
    // clang-format off
    f.Pagina = MontarPagina(F, {.Name = nome("pag" + tabela), .Title = Titulo, .Subtitle = Subtitulo, .Source = f.Fonte,
        .Rows = {{.Kind = ckNavigator, .Name = nome("nav" + tabela),
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &f.Navegador},
                 {.Kind = ckGrid, .Name = nome("grd" + tabela), .Into = &f.Grade},
                 {.Kind = ckGroup, .Name = nome("grp" + tabela + "Vigencia"), .Caption = "Vigências", .Rows = {
                     {.Kind = ckNavigator, .Name = nome("nav" + tabela + "Vigencia"),
                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsRefresh}, .Source = f.FonteVigencia,
                      .Into = &f.NavegadorVigencia},
                     {.Kind = ckGrid, .Name = nome("grd" + tabela + "Vigencia"), .Lines = 6, .Source = f.FonteVigencia,
                      .Into = &f.GradeVigencia}}}}});
    // clang-format on
    f.Periodos = std::make_unique<TPeriodosRegra>(FVariacao, f.Tabela);
    // Periodos has to exist by now, because both list objects take its Membro(). It makes the
    // overlap test span the rule's frequencies of this kind rather than just the selected one.
    f.Lista = new TListaFrequencias(f.DS, f.Tabela, FVariacao.ColunaRegra, f.Periodos->Membro(), this);
    f.Lista->Maiusculas = true;
    f.Lista->VerificarAlterar = [this] { VerificarAlterar(); };
    // The rule and its state are passed as functions, not values: the user moves between rules and
    // confirms them while this object lives, so each use must ask anew.
    f.Vigencias = new TListaVigencias(
        f.Periodos->Membro(), f.DSVigencia, [this] { return RegraAtual(); }, [this] { return Confirmado(); }, this);
    f.Vigencias->Maiusculas = true;
    f.Vigencias->CancelarAtivo = FVariacao.CancelarVigencia;
    f.Vigencias->VerificarAlterar = [this] { VerificarAlterar(); };
    return f;
}

// Builds the read-only history page. It is optional: dsSituacao being set is what tells Preparar
// to describe the history and DepoisMudarSituacao to reload it.
WizardPage* TCicloRegra::CriarPaginaSituacao(const char* Titulo, const char* Subtitulo)
{
    const QByteArray tabela(FVariacao.TabelaSituacao);
    const auto nome = [this](const QByteArray& n) { return FNomes.emplace_back(n).constData(); };
    dsSituacao = F->CriarDetalhe(FVariacao.TabelaSituacao, dtsSituacao, QLatin1String(FVariacao.ColunaRegra));
    // clang-format off
    pagSituacao = MontarPagina(F, {.Name = nome("pag" + tabela), .Title = Titulo, .Subtitle = Subtitulo,
        .Source = dtsSituacao,
        .Rows = {{.Kind = ckNavigator, .Name = nome("nav" + tabela), .Buttons = {nbsRefresh}, .Into = &navSituacao},
                 {.Kind = ckGrid, .Name = nome("grd" + tabela), .Into = &grdSituacao}}});
    // clang-format on
    grdSituacao->setReadOnly(true);
    grdSituacao->setCharCase(ecUpperCase);
    return pagSituacao;
}

void TCicloRegra::CriarMenu()
{
    F->popMestre->insertSeparator(F->mniSepAjuda);
    mniConfirmar = F->AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniVoltarPendente =
        F->AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
}

// Connects the guards and the creation's situation row to the master, then describes and connects
// the pages. Call it once the pages are created; one created later would stay without fields and
// guards.
void TCicloRegra::Preparar()
{
    TKyZDataSet* m = F->dsMestre;
    // A master change or delete only of a pending rule; the delete takes everything that hangs on
    // the rule in its own transaction, before the rule's row.
    FEventos.Ligar(m, &DataSet::BeforeEdit, [this](DataSet&) { VerificarAlterar(); });
    // The missing rule is refused here explicitly because VerificarAlterar returns silently when
    // RegraAtual is 0.
    FEventos.Ligar(m, &DataSet::BeforeDelete, [this](DataSet&) {
        if (RegraAtual() == 0)
            RaiseError(SMsgRegraNenhumRegistro);
        VerificarAlterar();
    });
    // The check made at BeforeEdit or BeforeDelete may be outdated by the time the row is written,
    // so it is repeated here for changes and deletes. An insert has no stored row to lock and
    // skips it.
    FEventos.Ligar(m, &TKyZDataSet::BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind != ukInsert)
            VerificarAlterar();
        // The children go before the rule's own row, which the dataset deletes afterwards.
        // ExcluirFilhosRegra leaves that row alone and refuses a confirmed rule itself.
        if (kind == ukDelete) {
            TKyWaitDlg espera;
            espera.Show(QStringLiteral("Excluindo dados..."));
            ExcluirFilhosRegra(*F->dsMestre->Connection(), FVariacao,
                               F->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
            espera.Close();
        }
        // The registry's own step runs for inserts, changes and deletes alike, after the guard has
        // passed; on a delete the rule's children are already gone.
        if (GravarMestre)
            GravarMestre(kind);
    });
    // The creation's situation row in the insert's own transaction; the row is read again after it,
    // so that it shows its situation.
    FEventos.Ligar(m, &TKyZDataSet::AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind != ukInsert)
            return;
        // The Id is taken from the field, not from RegraAtual, which answers 0 as long as the
        // dataset is in dsInsert.
        IncluirSituacaoRegra(*F->dsMestre->Connection(), FVariacao,
                             F->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                             SituacaoCriacaoRegra(FVariacao), ObsCriacaoRegra(FVariacao), usuario());
        // Carries the fact of the insert over to AfterPost, which is not told the kind of update.
        FInseriu = true;
    });
    FEventos.Ligar(m, &DataSet::AfterPost, [this](DataSet&) {
        if (!FInseriu)
            return;
        // Cleared before the reread, so that a failure in RefreshRecord does not leave the flag
        // set for the next post.
        FInseriu = false;
        F->dsMestre->RefreshRecord();
    });
    // An insert that got as far as AfterUpdate but was then cancelled must not make a later,
    // unrelated post look like a creation.
    FEventos.Ligar(m, &DataSet::AfterCancel, [this](DataSet&) { FInseriu = false; });

    // Either pointer is null when the registry created no page of that kind.
    for (TFrequencias* f : {FVenda.get(), FViagem.get()}) {
        if (!f)
            continue;
        f->Lista->Descrever();
        f->Lista->Ligar(f->Grade, f->DSVigencia);
        f->Vigencias->Descrever();
        f->Vigencias->Ligar(f->GradeVigencia, f->NavegadorVigencia);
        f->Grade->setCharCase(ecUpperCase);
    }
    if (dsSituacao)
        DescreverSituacao();
}

// Describes the history in one of two shapes: note and moment alone, or situation, moment, user
// and note. Both are ordered by ascending Id and move to the last row on opening, so the newest
// entry is the selected one.
void TCicloRegra::DescreverSituacao()
{
    TEvento& evento = GetEvento();
    const QByteArray t(FVariacao.TabelaSituacao);
    const QByteArray c(FVariacao.ColunaRegra);
    const auto guardar = [this](const QByteArray& n) { return FNomes.emplace_back(n).constData(); };
    // A left join, so that a situation row whose user no longer exists in Usuarios still shows,
    // with an empty name.
    const char* juncao = guardar("LEFT JOIN Usuarios ON Usuarios.IdUser = " + t + ".Usuario_Id");
    // Keeps the rule's 15 newest rows by counting the later ones of the same rule. Of 20 rows, the
    // 5th has 15 after it and drops out, the 6th has 14 and stays, so the 6th to the 20th are
    // shown. Being a filter rather than a limit, it works together with the ascending order.
    const char* recentes = guardar("(SELECT COUNT(*) FROM " + t + " AS Posterior WHERE Posterior." + c + " = " + t + "."
                                   + c + " AND Posterior.Id > " + t + ".Id) < 15");
    // This shape has no Situacao column and returns early, so SituacaoDataHora plays no part in
    // it.
    if (FVariacao.SituacaoSoObs) {
        // clang-format off
        dsSituacao->Metadata().Describe({.TableName = t.constData(), .Joins = juncao, .ConstFilter = recentes,
                                         .Order = guardar(t + ".Id")}, {
            {.FieldName = "Id", .Origin = guardar(t + ".Id"), .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = c.constData(), .Origin = guardar(t + "." + c), .DataType = ftInteger,
             .Flags = ffReadOnly | ffHide},
            {.FieldName = "Obs", .Origin = guardar(t + ".Obs"), .DataType = ftString, .DisplayLabel = "Observação",
             .DisplayWidth = 20, .Flags = ffReadOnly},
            {.FieldName = "DataHoraRegistro", .Origin = guardar(t + ".DataHoraRegistro"), .DataType = ftDateTime,
             .DisplayLabel = "Registro em", .DisplayWidth = 18, .Flags = ffReadOnly},
            {.FieldName = "Usuario", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
             .DisplayWidth = 30, .Flags = ffReadOnly},
        });
        // clang-format on
        FEventos.Ligar(dsSituacao, &DataSet::AfterOpen, [this](DataSet&) { dsSituacao->Last(); });
        return;
    }
    // clang-format off
    dsSituacao->Metadata().Describe({.TableName = t.constData(), .Joins = juncao, .ConstFilter = recentes,
                                     .Order = guardar(t + ".Id")}, {
        {.FieldName = "Id", .Origin = guardar(t + ".Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = c.constData(), .Origin = guardar(t + "." + c), .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = guardar(t + ".Situacao"), .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
    // A situation row holds its moment as one column, or as a date and a time.
    TKyMetadata& md = dsSituacao->Metadata();
    if (FVariacao.SituacaoDataHora)
        md.AddFields({{.FieldName = "DataHoraRegistro",
                       .Origin = guardar(t + ".DataHoraRegistro"),
                       .DataType = ftDateTime,
                       .DisplayLabel = "Data e hora",
                       .DisplayWidth = 18,
                       .Flags = ffReadOnly}});
    else
        md.AddFields({{.FieldName = "DataSituacao",
                       .Origin = guardar(t + ".DataSituacao"),
                       .DataType = ftDate,
                       .DisplayLabel = "Data",
                       .DisplayWidth = 10,
                       .Flags = ffReadOnly,
                       .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
                      {.FieldName = "HoraSituacao",
                       .Origin = guardar(t + ".HoraSituacao"),
                       .DataType = ftTime,
                       .DisplayLabel = "Hora",
                       .DisplayWidth = 8,
                       .Flags = ffReadOnly,
                       .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)}});
    // Added after the moment, so that user and note follow it whichever way the moment is stored.
    md.AddFields({
        {.FieldName = "Usuario",
         .Origin = "Usuarios.Nome",
         .DataType = ftString,
         .DisplayLabel = "Usuário",
         .DisplayWidth = 25,
         .Flags = ffReadOnly},
        {.FieldName = "Obs",
         .Origin = guardar(t + ".Obs"),
         .DataType = ftString,
         .DisplayLabel = "Observação",
         .DisplayWidth = 30,
         .Flags = ffReadOnly},
    });
    // The newest situation is the rule's current one.
    FEventos.Ligar(dsSituacao, &DataSet::AfterOpen, [this](DataSet&) { dsSituacao->Last(); });
}

// Puts a registry's own detail list under the rule's freeze. Verificar is the list's optional
// check of the row about to be written, such as a duplicate test.
void TCicloRegra::LigarLista(TKyZDataSet* DS, std::function<void()> Verificar)
{
    const auto guardar = [this](DataSet&) { VerificarAlterar(); };
    FEventos.Ligar(DS, &DataSet::BeforeInsert, guardar);
    FEventos.Ligar(DS, &DataSet::BeforeEdit, guardar);
    FEventos.Ligar(DS, &DataSet::BeforeDelete, guardar);
    FEventos.Ligar(DS, &TKyZDataSet::BeforeUpdate,
                   [this, Verificar = std::move(Verificar)](DataSet&, TUpdateKind kind) {
                       // Repeated at the write because the rule may have been confirmed elsewhere
                       // while the row was being edited. It comes before Verificar, so that the
                       // list's check runs on a rule already found pending.
                       VerificarAlterar();
                       // A delete cannot create a duplicate or a conflicting row, so it skips the
                       // list's check.
                       if (kind != ukDelete && Verificar)
                           Verificar();
                   });
}

// Raises when the rule on screen is confirmed in the database. Without a stored rule there is
// nothing to freeze and it returns, which also lets a new master row be edited.
void TCicloRegra::VerificarAlterar()
{
    TKyZDataSet* m = F->dsMestre;
    SqlConnection& c = *m->Connection();
    const int regra = RegraAtual();
    if (regra == 0)
        return;
    // Outside a write the row on screen is brought up to date first, so that a confirmation made
    // meanwhile at another workstation shows.
    if (!c.InTransaction() && m->State() == TDataSetState::dsBrowse)
        m->RefreshRecord();
    // The stored flag decides, whatever the screen shows. Inside an open transaction the rule's
    // row stays locked until that transaction ends, which keeps a confirmation from slipping in
    // between this check and the write.
    VerificarRegraPendente(c, FVariacao, regra);
}

// Appends a row to the history of the rule on screen without rereading anything; the grid shows it
// after DepoisMudarSituacao.
void TCicloRegra::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    IncluirSituacaoRegra(*F->dsMestre->Connection(), FVariacao, RegraAtual(), Situacao, Obs, usuario());
}

// Brings the screen in line with the database after a change of state, successful or not. The
// master is reread first, and the pages are enabled last, once its Confirmado flag is current. A
// master being edited is left as it is.
void TCicloRegra::DepoisMudarSituacao()
{
    TKyZDataSet* m = F->dsMestre;
    if (m->Active() && !m->IsEmpty() && m->State() == TDataSetState::dsBrowse)
        m->RefreshRecord();
    if (dsSituacao && dsSituacao->Active())
        dsSituacao->RefreshAll();
    F->HabilitarPaginas();
}

// Pending edits are settled first, since the checks read stored rows. The rule's Id is taken once
// and used to the end, so question, confirmation and AposConfirmar concern the same rule.
void TCicloRegra::mniConfirmarClick()
{
    F->VerificarSalvar();
    SqlConnection& c = *F->dsMestre->Connection();
    const int regra = RegraAtual();
    // Run ahead of the question so that nobody types a password for a rule that would be refused;
    // ConfirmarRegra repeats the checks under the lock.
    VerificarConfirmacaoRegra(c, FVariacao, regra);
    // The variation's texts are UTF-8 literals, so they need fromUtf8 to keep their accents. "No"
    // is the default button.
    if (MessageDlgDef(QString::fromUtf8(FVariacao.PerguntaConfirmar), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    try {
        ConfirmarRegra(c, FVariacao, regra, usuario());
    } catch (...) {
        // The refusal may come from a change made at another workstation, so the rule is reread
        // before the error goes on to the user.
        DepoisMudarSituacao();
        throw;
    }
    DepoisMudarSituacao();
    // Runs after ConfirmarRegra has finished its transaction: an error raised here does not undo
    // the confirmation.
    if (AposConfirmar)
        AposConfirmar(regra);
}

void TCicloRegra::mniVoltarPendenteClick()
{
    SqlConnection& c = *F->dsMestre->Connection();
    const int regra = RegraAtual();
    if (regra == 0)
        RaiseError(SMsgRegraNenhumRegistro);
    // An early, lock-free look that spares the user the question; VoltarPendenteRegra tests the
    // flag again on the locked row.
    if (ConfirmadoRegra(c, FVariacao, regra) == 0)
        RaiseError(SMsgRegraNaoConfirmada);
    if (MessageDlgDef(SPerguntaVoltarPendente, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    TKyWaitDlg espera;
    QFont fonte(QStringLiteral("Tahoma"), 9);
    fonte.setBold(true);
    espera.setFont(fonte);
    if (QWidget* janela = espera.Form()) {
        QPalette p = janela->palette();
        p.setColor(QPalette::WindowText, QColor(0, 128, 128));
        janela->setPalette(p);
    }
    espera.Show(QString::fromUtf8(FVariacao.EsperaVoltarPendente));
    // A failure is rolled back whole and shown: the rule read again still shows confirmed.
    try {
        VoltarPendenteRegra(c, FVariacao, regra, usuario());
    } catch (...) {
        DepoisMudarSituacao();
        // Closed before the exception travels on, so that the wait window is gone when the error
        // appears.
        espera.Close();
        throw;
    }
    DepoisMudarSituacao();
    espera.Close();
}
