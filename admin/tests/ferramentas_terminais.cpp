// The point-of-sale terminals over the real tables: the sealed situations checked by an
// independent verifier, the same situation twice (also from two workstations at once), the 15
// newest situations, the seal constant unset, the situation dialog's checks, and the registry's
// duplicates and its delete with printers.

#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "SqlTransaction.h"
#include "TerminalPDV.h"
#include "uCadTerminalPDV.h"
#include "uControleTerminal.h"

#include "ferramentas_apoio.h"

#include <QCryptographicHash>
#include <QPushButton>

#include <thread>

namespace terminaisTestes {

using namespace ferramentas;

// The accented letters make the encoding count: the server and the program agree on a seal just
// when both hash the same bytes, which the test below takes as UTF-8.
const QString Constante = QStringLiteral("selo-da-instalação-de-teste");

// Finds the terminal's Id from the section's code and the name, because the server hands out the
// ids. A result of 0 is read as "no such terminal".
int terminal(const char* secao, const char* nome)
{
    return Contar(
        QStringLiteral("SELECT p.Id FROM SeccionamentoPDV p JOIN Seccionamento s ON s.Id = p.Seccionamento_Id "
                       "WHERE s.Codigo = '%1' AND p.Terminal = '%2'")
            .arg(QString::fromLatin1(secao), QString::fromLatin1(nome)));
}

// Gives each test two sections and two terminals in the first of them, an operator in the session
// and a seal constant. The station member exists before SetUp, so the constant goes to the
// temporary settings file.
class Terminais : public ::testing::Test {
protected:
    // Builds the chain from country to section. The statements find their parents by the codes
    // written just before, so their order matters: an INSERT ... SELECT that finds no parent adds
    // no row and raises no error, and the terminals would then be missing.
    static void Rede()
    {
        Dm();
        sql({QStringLiteral("INSERT INTO Pais (Nome, Sigla) VALUES ('ZZTERRA', 'ZT')"),
             QStringLiteral("INSERT INTO Regiao (Nome) VALUES ('ZZ REGIAO')"),
             QStringLiteral("INSERT INTO PaisRegiao (Pais_Id, Regiao_Id) SELECT p.Id, r.Id FROM Pais p, Regiao r "
                            "WHERE p.Sigla = 'ZT' AND r.Nome = 'ZZ REGIAO'"),
             QStringLiteral(
                 "INSERT INTO UF (Sigla, Nome, Pais_Id, PaisRegiao_Id) SELECT 'ZT', 'ZZ ESTADO', p.Pais_Id, p.Id "
                 "FROM PaisRegiao p JOIN Pais ON Pais.Id = p.Pais_Id WHERE Pais.Sigla = 'ZT'"),
             QStringLiteral("INSERT INTO Localidade (Nome, UF_Id) SELECT 'ZZ CIDADE', Id FROM UF WHERE Sigla = 'ZT'"),
             QStringLiteral("INSERT INTO Seccionamento (Codigo, Nome, Localidade_Id) SELECT v.C, v.N, l.Id FROM "
                            "(SELECT '9701' AS C, "
                            "'ZZ AGENCIA UM' AS N UNION ALL SELECT '9702', 'ZZ AGENCIA DOIS') AS v, Localidade l "
                            "WHERE l.Nome = 'ZZ CIDADE'")});
    }
    void SetUp() override
    {
        KyTestDb::instance().reset();
        Rede();
        Usuario(921, QStringLiteral("Operador PDV"));
        Sessao(921);
        // CAIXA01 has a PDV number and an address, CAIXA02 has neither. Both belong to section
        // 9701, which leaves 9702 free for the test of duplicates.
        sql({

            QStringLiteral(
                "INSERT INTO SeccionamentoPDV (Seccionamento_Id, Terminal, NumeroHD, PDV, IP) SELECT Id, 'CAIXA01', "
                "'HD-001', 1, '10.0.0.11' FROM Seccionamento WHERE Codigo = '9701'"),
            QStringLiteral("INSERT INTO SeccionamentoPDV (Seccionamento_Id, Terminal, NumeroHD) SELECT Id, 'CAIXA02', "
                           "'HD-002' FROM Seccionamento WHERE Codigo = '9701'")});
        GravarChaveSeloTerminal(Constante);
    }
    void TearDown() override { LiberarForms(); }

    EstacaoTemporaria estacao;
};

// The seal as the point-of-sale side checks it, computed by the server from the stored row.
TEST_F(Terminais, SeloConfereComVerificadorIndependente)
{
    const int id = terminal("9701", "CAIXA01");
    AdicionarSituacaoTerminal(Dm().Connection, id, QStringLiteral("Ativo"), QStringLiteral("Liberado na abertura"),
                              921);
    // The server rebuilds the sealed text from the stored columns, so the time that was hashed
    // must be the very time that was saved, in whole seconds with ':000' for the milliseconds.
    // QString::arg replaces just a % followed by a digit, so the codes of DATE_FORMAT pass through
    // untouched.
    const QString verificado =
        Texto(QStringLiteral("SELECT SHA2(CONCAT(SeccionamentoPdv_Id, '|', Situacao, '|', Usuario_Id, '|', "
                             "DATE_FORMAT(DataHoraRegistro, '%Y-%m-%d %H:%i:%s'), ':000|', '%1'), 256) = ChaveSistema "
                             "FROM SeccionamentoPdvSituacao WHERE SeccionamentoPdv_Id = %2")
                  .arg(Constante)
                  .arg(id));
    EXPECT_EQ(verificado, QStringLiteral("1"));
    // No WHERE is needed while the table holds this one row. The length 64 is a SHA-256 of 32
    // bytes written as hexadecimal digits.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Situacao, Observacao, Usuario_Id, LENGTH(ChaveSistema)) FROM "
                                   "SeccionamentoPdvSituacao")),
              QStringLiteral("Ativo|Liberado na abertura|921|64"));
    // The constant never reaches the settings file in the clear.
    QFile ini(estacao.Arquivo(QStringLiteral("retaguarda.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(Constante.toUtf8()));

    // Each part of the text changes the seal; the observation is not part of it.
    const TDateTime t = TDateTime::fromDateTime(2024, 3, 5, 14, 7, 9);
    // The text joins terminal, situation, user and time with bars, and the constant follows after
    // one more bar. A fixed time gives a known text, so the seal can be computed a second time
    // here without the program's function.
    const QString base = GerarChaveSistema(TextoSeloSituacao(5, QStringLiteral("Ativo"), 3, t), Constante);
    EXPECT_EQ(TextoSeloSituacao(5, QStringLiteral("Ativo"), 3, t), QStringLiteral("5|Ativo|3|2024-03-05 14:07:09:000"));
    EXPECT_EQ(base, QString::fromLatin1(
                        QCryptographicHash::hash(QByteArray("5|Ativo|3|2024-03-05 14:07:09:000|") + Constante.toUtf8(),
                                                 QCryptographicHash::Sha256)
                            .toHex()));
    // Each variant differs from the base in one part: terminal 6 for 5, the other situation, user
    // 4 for 3, and a time one second later.
    for (const QString& outro :
         {TextoSeloSituacao(6, QStringLiteral("Ativo"), 3, t), TextoSeloSituacao(5, QStringLiteral("Inativo"), 3, t),
          TextoSeloSituacao(5, QStringLiteral("Ativo"), 4, t),
          TextoSeloSituacao(5, QStringLiteral("Ativo"), 3, TDateTime::fromDateTime(2024, 3, 5, 14, 7, 10))})
        EXPECT_NE(GerarChaveSistema(outro, Constante), base) << outro.toStdString();
    EXPECT_NE(GerarChaveSistema(TextoSeloSituacao(5, QStringLiteral("Ativo"), 3, t), QStringLiteral("outra")), base);
}

TEST_F(Terminais, MesmaSituacaoDuasVezesEConstanteAusente)
{
    const int id = terminal("9701", "CAIXA01");
    // A terminal without any situation takes either.
    AdicionarSituacaoTerminal(Dm().Connection, id, QStringLiteral("Ativo"), QStringLiteral("a"), 921);
    // The comparison ignores case, so 'ATIVO' repeats 'Ativo' and is refused.
    auto e = Erro(
        [&] { AdicionarSituacaoTerminal(Dm().Connection, id, QStringLiteral("ATIVO"), QStringLiteral("b"), 921); });
    EXPECT_EQ(e, QStringLiteral("Esta situação já está ativa."));
    AdicionarSituacaoTerminal(Dm().Connection, id, QStringLiteral("Inativo"), QStringLiteral("c"), 921);
    // The rows "a" and "c" are there; the refused "b" left nothing behind.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPdvSituacao")), 2);

    // The current situation is now 'Inativo', so going back to 'Ativo' would be accepted. That
    // leaves the absent constant as the reason for the refusal.
    GravarChaveSeloTerminal(QString());
    e = Erro(
        [&] { AdicionarSituacaoTerminal(Dm().Connection, id, QStringLiteral("Ativo"), QStringLiteral("d"), 921); });
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->contains(QStringLiteral("não está configurada"))) << e->toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPdvSituacao")), 2);
}

// A second workstation appending the same situation waits on the terminal's row and then finds it
// current.
TEST_F(Terminais, DuasEstacoesNaoGravamAMesmaSituacao)
{
    const int id = terminal("9701", "CAIXA02");
    // The first append runs on a connection of its own inside an open transaction, so its row
    // stays uncommitted and its lock is held until the commit below.
    auto outra = KyTestDb::instance().connect();
    SqlTransaction tx(*outra);
    AdicionarSituacaoTerminal(*outra, id, QStringLiteral("Ativo"), QStringLiteral("primeira"), 921);
    std::optional<QString> erroSegunda;
    std::thread segunda([&] {
        // The thread opens its own connection, because one connection must not serve two threads
        // at once and a lock does not block its own session.
        auto conexao = KyTestDb::instance().connect();
        erroSegunda = Erro(
            [&] { AdicionarSituacaoTerminal(*conexao, id, QStringLiteral("Ativo"), QStringLiteral("segunda"), 921); });
    });
    // The second one is held by the lock until the first commits.
    QThread::msleep(300);
    // The commit has to come before the join: the thread waits for the lock, and joining first
    // would wait for a thread that cannot go on. If the thread starts late, it finds the committed
    // row at once and the result is the same.
    tx.commit();
    segunda.join();
    // This message, and not a lock timeout, shows that the second append read the current
    // situation after the wait. The variable is read after the join, so the two threads do not
    // touch it together.
    EXPECT_EQ(erroSegunda, QStringLiteral("Esta situação já está ativa."));
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPdvSituacao WHERE SeccionamentoPdv_Id = %1").arg(id)),
        1);
}

TEST_F(Terminais, HistoricoMostraAsQuinzeMaisNovasDaMaisVelha)
{
    const int id = terminal("9701", "CAIXA01");
    // seq_1_to_20 is a virtual table of MariaDB's Sequence engine that yields the numbers 1 to 20.
    // The rows are one hour apart; odd numbers are 'Ativo' and even ones 'Inativo', so the newest,
    // 20, is 'Inativo'.
    sql({QStringLiteral(
             "INSERT INTO SeccionamentoPdvSituacao (SeccionamentoPdv_Id, Situacao, Observacao, ChaveSistema, "
             "Usuario_Id, DataHoraRegistro) SELECT %1, IF(MOD(seq, 2) = 1, 'Ativo', 'Inativo'), CONCAT('obs ', seq), "
             "REPEAT('0', 64), 921, DATE_ADD('2024-01-01', INTERVAL seq HOUR) FROM seq_1_to_20")
             .arg(id)});
    auto q = HistoricoSituacoesTerminal(Dm().Connection, id);
    ASSERT_EQ(q->RecordCount(), 15);
    q->First();
    // The newest 15 of 20 are 6 to 20, and they are listed from the oldest: the limit works from
    // the new end although the order shown is ascending.
    EXPECT_EQ(q->FieldByName("Observacao").AsString(), QStringLiteral("obs 6"));
    q->Last();
    EXPECT_EQ(q->FieldByName("Observacao").AsString(), QStringLiteral("obs 20"));
    EXPECT_EQ(q->FieldByName("Usuario").AsString(), QStringLiteral("Operador PDV"));

    // The screen opens the history on its newest row, and a new situation through the dialog.
    Mensagens caixas;
    TFControleTerminal* form = ExibirControleTerminal();
    form->Filtrar(form->dsMestre, QStringLiteral("SeccionamentoPdv.Id = %1").arg(id));
    EXPECT_EQ(form->dsMestre->FieldByName("IP").AsString(), QStringLiteral("10.0.0.11"));
    // The history query is opened when this page becomes active and is null on the others, which
    // is why it is asserted before use.
    form->Assistente->setActivePage(form->pagSituacao);
    ASSERT_NE(form->qrySituacao(), nullptr);
    EXPECT_EQ(form->qrySituacao()->FieldByName("Observacao").AsString(), QStringLiteral("obs 20"));
    EXPECT_EQ(form->qrySituacao()->FieldByName("Situacao").DisplayLabel(), QStringLiteral("Situação"));
    // The handler is set before the click, since the dialog's modal loop keeps Click from
    // returning until the dialog closes.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFSeccionamentoPdvSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        // The current situation is 'Inativo' from row 20, so the item picked must name another one
        // or the append would be refused.
        d->cbxSituacao->setItemIndex(0);
        d->edtObservacao->setText(QStringLiteral("Reaberto após manutenção"));
        d->setModalResult(mrOk);
        Processar();
        // If the dialog was refused and is still open, this ends it, so the test fails instead of
        // hanging in the modal loop.
        closeIfOpen(*d);
    });
    form->navSituacaoNovo->Click();
    Processar();
    EXPECT_EQ(form->qrySituacao()->FieldByName("Observacao").AsString(), QStringLiteral("Reaberto após manutenção"));
    // The new row is dated now and becomes the last one; "obs 6" drops out, so the count stays at
    // 15.
    EXPECT_EQ(form->qrySituacao()->RecordCount(), 15);
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(form->qrySituacao(), nullptr) << "released when the page is left";
}

TEST_F(Terminais, DialogoRecusaEMostraDeNovo)
{
    Mensagens caixas;
    TFControleTerminal* form = ExibirControleTerminal();
    form->Filtrar(form->dsMestre, QStringLiteral("SeccionamentoPdv.Id = %1").arg(terminal("9701", "CAIXA01")));
    // Without the constant the store refuses even a complete form, which gives the third refusal
    // below.
    GravarChaveSeloTerminal(QString());
    QStringList vistas;
    // The situation, then the observation, then the store itself refuse; each time the dialog
    // stays with what was typed, until Cancel.
    whenModal([&vistas](QWidget* w) {
        auto* d = qobject_cast<TFSeccionamentoPdvSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        // The modal result is acted on when events are processed, so the dialog's visibility is
        // noted after Processar, not right after the result is set.
        auto ok = [d, &vistas] {
            d->setModalResult(mrOk);
            Processar();
            vistas << (d->isVisible() ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        };
        // Three attempts, each with one field more: nothing filled in, the situation alone, then
        // both.
        ok();
        d->cbxSituacao->setItemIndex(0);
        ok();
        d->edtObservacao->setText(QStringLiteral("Liberar"));
        ok();
        EXPECT_EQ(d->edtObservacao->Text(), QStringLiteral("Liberar"));
        d->setModalResult(mrCancel);
        Processar();
        closeIfOpen(*d);
    });
    // Cancel makes the call return false even though OK was tried before it.
    EXPECT_FALSE(ExecutarSeccionamentoPdvSituacaoDlg(form));
    EXPECT_EQ(vistas, (QStringList{"aberto", "aberto", "aberto"}));
    // One error for each OK, in the order of the checks: both fields are checked before the store
    // is asked to write.
    ASSERT_EQ(caixas.erros.size(), 3);
    EXPECT_EQ(caixas.erros[0], QStringLiteral("O campo 'Situação' não pode ficar em branco."));
    EXPECT_EQ(caixas.erros[1], QStringLiteral("O campo 'Observação' não pode ficar em branco."));
    EXPECT_TRUE(caixas.erros[2].contains(QStringLiteral("não está configurada")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPdvSituacao")), 0);
}

TEST_F(Terminais, RegistroRecusaDuplicadoEExcluiComImpressoras)
{
    Mensagens caixas;
    TformCadTerminalPDV* form = ExibirFormCadTerminalPDV();
    Processar();
    // An empty filter is refused, so the search does not fall back to listing the whole registry.
    auto e = Erro([&] { form->btnPesquisarClick(); });
    EXPECT_EQ(e, QStringLiteral("O Campo \"Filtro\" deve ser preenchido."));
    form->edtFiltrar->setText(QStringLiteral("CAIXA01"));
    form->btnPesquisarClick();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    TKyZDataSet& ds = *form->dsMestre;

    // The serial number of a registered terminal is corrected and audited.
    ds.Edit();
    ds.FieldByName("NumeroHD").setAsString(QStringLiteral("HD-001B"));
    ds.Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'SeccionamentoPDV' AND "
                                    "Atributo = 'NumeroHD' AND Valor = 'HD-001B'")),
              1);

    // The same name again in its section is refused; in another section it is accepted.
    ds.Append();
    ds.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9701"));
    ds.FieldByName("Terminal").setAsString(QStringLiteral("CAIXA02"));
    ds.FieldByName("NumeroHD").setAsString(QStringLiteral("HD-009"));
    // The refused Post leaves the new record in editing with its values, so changing the section
    // and posting again completes the same record.
    e = Erro([&] { ds.Post(); });
    EXPECT_EQ(e, QStringLiteral("Registro duplicado."));
    ds.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9702"));
    ds.Post();
    EXPECT_NE(terminal("9702", "CAIXA02"), 0);

    // A terminal with printers: "No" keeps everything, "Yes" deletes it with its printers and history.
    const int id = terminal("9701", "CAIXA01");
    // Two printers and one version row hang on the terminal, so the deletion has to clear two
    // dependent tables. The question names one printer, the first.
    sql({QStringLiteral(
             "INSERT INTO ProdutoImpressora (Produto_Id, SeccionamentoPDV_Id, Impressora) VALUES (1, %1, 'EPSON "
             "TM-T20'), (2, %1, 'OUTRA')")
             .arg(id),
         QStringLiteral("INSERT INTO VersaoTerminalHistorico (SeccionamentoPDV_Id, Versao) VALUES (%1, '3.1.0')")
             .arg(id)});
    // Delete acts on the current record, and the cursor was last on the terminal added to section
    // 9702.
    ASSERT_TRUE(ds.Locate(QStringLiteral("Id"), Variant(id)));
    caixas.respostas = {mrNo};
    // Answering "No" leaves Delete by a silent abort, which Erro reports as "(abort)". The counts
    // below show that nothing was deleted before the question was answered.
    EXPECT_EQ(Erro([&] { ds.Delete(); }), QStringLiteral("(abort)"));
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(),
              QStringLiteral("Existe um cadastro de impressora \"EPSON TM-T20\" disponível para o "
                             "Seccionamento PDV.\r\n\r\nDeseja excluir assim mesmo?"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoPDV WHERE Id = %1").arg(id)), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProdutoImpressora WHERE SeccionamentoPDV_Id = %1").arg(id)),
              2);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM VersaoTerminalHistorico WHERE SeccionamentoPDV_Id = %1").arg(id)),
        1);
    caixas.respostas = {mrYes};
    ds.Delete();
    // Each string holds a table and its key column, so the first one becomes "SELECT COUNT(*) FROM
    // SeccionamentoPDV WHERE Id = " followed by the id. The name streamed at the end tells which
    // table still has rows.
    for (const char* tabela : {"SeccionamentoPDV WHERE Id", "ProdutoImpressora WHERE SeccionamentoPDV_Id",
                               "VersaoTerminalHistorico WHERE SeccionamentoPDV_Id"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 = %2").arg(QString::fromLatin1(tabela)).arg(id)), 0)
            << tabela;
}

} // namespace terminaisTestes
