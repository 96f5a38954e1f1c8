#pragma once

// What the tests of a tele-sale's after-sale share: the tele-sale fixture with the session's user
// (57, maria) able to type her password again, the card-terminal simulator of tools/ named in
// parameter "SistemaTEF", the after-sale's rights granted, and the answers of the refund dialog and
// of the password window.

#include "televenda_apoio.h"
#include "tef_apoio.h"

#include "KySenhas.h"
#include "KyUserControl.h"
#include "PosVendaAlp.h"
#include "PosVendaTelevenda.h"
#include "uAlpAgenciaDevolucao.h"
#include "uConfSenhaDlg.h"

namespace televendaTeste {

inline const QString SSenhaMaria = QStringLiteral("Tv#2031");

class PosVendaTelevendaTest : public TeleVendaTest {
protected:
    void SetUp() override
    {
        TeleVendaTest::SetUp();
        ASSERT_TRUE(tef.Valido());
        exec({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (57, 'Maria Souza',"
                             " 'maria', 'U', '%1')")
                  .arg(GerarHashSenha(SSenhaMaria)),
              QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SistemaTEF', '')")});
        programa();
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &dm.Connection;
        controle.CurrentUser =
            TUserDef{57, 0, QStringLiteral("Maria Souza"), QStringLiteral("maria"), QString(), false};
        SetUserControl(&controle);
        for (const char* a : {"actDevolverTelevenda", "actDevolucaoPosteriorTelevenda", "actVoltarPendenteTelevenda",
                              "actGerarContraPartidaTelevenda", "actAlterarAgenciaReciboTeleVenda",
                              "actAlterarDataReciboTeleVenda", "actAlterarDataCaixaReciboTeleVenda",
                              "actExcluirContraPartidaTelevenda", "actAlterarAgenciaEmitenteDevolucaoTelevenda",
                              "actAlterarDataCaixaDevolucaoTelevenda", "actProrrogaEntradaTelevenda"})
            direito(a, true);
    }

    void TearDown() override
    {
        SetUserControl(nullptr);
        exec({QStringLiteral("DROP TRIGGER IF EXISTS TelevendaFalhaDevolucao")});
        TeleVendaTest::TearDown();
    }

    // The simulator as the tele-sale's card program, with the options of a case.
    void programa(const QString& opcoes = QString())
    {
        KyExecSQL(dm.Connection, QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Nome = 'SistemaTEF'"),
                  {{"Valor", tef.Linha(opcoes)}});
    }

    // A confirmed tele-sale of one line of tickets at 80 São Paulo - Curitiba boarding at São Paulo,
    // dated that many days back, with its card settlement under that code.
    int vendida(int diasAtras = 0, const char* codigo = "778899")
    {
        Colunas c = valores({{"Confirmada", "1"}, {"Numero", "7"}});
        c.insert(QStringLiteral("DataOperacao"),
                 QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL %1 DAY)").arg(diasAtras));
        const int id = televenda(c);
        linhaDe[id] = linha(id, {{"Tarifa", "80"}});
        recurso(linhaDe[id]);
        if (codigo)
            acerto(id, codigo);
        return id;
    }
    // A card settlement of the tele-sale.
    void acerto(int Alp_Id, const char* codigo)
    {
        KyExecSQL(dm.Connection, QStringLiteral("INSERT INTO AcertoTEF (Codigo, Comprovante) VALUES (:Codigo, 'VIA')"),
                  {{"Codigo", QString::fromLatin1(codigo)}});
        KyExecSQL(dm.Connection,
                  QStringLiteral("INSERT INTO AlpAcertoTEF (ALP_Id, AcertoTEF_Id) VALUES (:Alp, LAST_INSERT_ID())"),
                  {{"Alp", Alp_Id}});
    }

    // The refund dialog answered with the reason.
    static Janelas::Passo motivo(const QString& texto)
    {
        return [texto](QDialog* w) {
            auto* d = qobject_cast<TFAlpAgenciaDevolucao*>(w);
            ASSERT_NE(d, nullptr);
            d->cdsDevolucao->EnsureEditing();
            d->cdsDevolucao->FieldByName("Motivo").setText(texto);
            d->setModalResult(mrOk);
        };
    }
    // The password window answered with maria's password.
    static void senha(QDialog* w)
    {
        auto* s = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(s, nullptr);
        s->edtSenha->setText(SSenhaMaria);
        s->setModalResult(mrOk);
    }

    // The tele-sale's refund row: section, agent, user, reason, the dates against the server's.
    QString devolucaoDe(int Alp_Id)
    {
        return lista(QStringLiteral(R"(
            SELECT CONCAT_WS('/', Seccionamento_Id_AgenciaEmitente, Pessoa_Id_AgenteEmitente, Usuario_Id, Obs,
                             DataOperacao = DataRegistro, IFNULL(DataCaixa, '-'))
              FROM AlpDevolucao
             WHERE ALP_Id = :Id)"),
                     {{"Id", Alp_Id}});
    }
    QString situacaoBilhete(int Id)
    {
        return texto(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = %1").arg(Id));
    }

    SimuladorTEFTeste tef;
    TKyUserControl controle;
    QMap<int, int> linhaDe;
};

} // namespace televendaTeste
