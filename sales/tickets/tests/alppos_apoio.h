#pragma once

// What the tests of the voucher's after-sale operations share: the vouchers' fixture (agent 31 at
// agency 0002 of Curitiba, vouchers and lines written column by column) with the session's section
// and employee names, legacy tickets of the voucher's lines (issued or reserved), the agencies'
// situations, the operator's web site, the session user's password, stored reports 145 and 146 as
// the print window shows them, the boxes answered from a list (their texts and default buttons
// recorded) and the windows answered in turn from a script.

#include "alp_apoio.h"
#include "janelas_apoio.h"

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "PosVendaAlp.h"
#include "uConfSenhaDlg.h"
#include "uRSImprimirZeos.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

namespace alpPosTeste {

inline const QString SSenha = QStringLiteral("Alp#2031");
inline const QString SSite = QStringLiteral("www.viacaoteste-demo.com.br");

// The after-sale operations' windows answered in turn from a script.
class Janelas : public JanelasRoteiro<Janelas> {
public:
    // A choice window: its options as shown (the pre-selected one marked "*") recorded, then the
    // option by its index, or cancelled with -1.
    Janelas& escolher(int indice)
    {
        return depois([this, indice](QDialog* w) {
            const QList<QRadioButton*> botoes = w->findChildren<QRadioButton*>();
            QStringList opcoes;
            for (QRadioButton* r : botoes)
                opcoes << (r->isChecked() ? QStringLiteral("*") : QString()) + r->text();
            escolhas << opcoes.join(QLatin1Char('/'));
            if (indice < 0) {
                w->reject();
                return;
            }
            if (!botoes[indice]->isChecked())
                botoes[indice]->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    }
    // The password window: the session's password typed and OK, or cancelled.
    Janelas& senha(bool confirma = true)
    {
        return depois([confirma](QDialog* w) {
            auto* s = qobject_cast<TFConfSenhaDlg*>(w);
            ASSERT_NE(s, nullptr);
            s->edtSenha->setText(SSenha);
            s->setModalResult(confirma ? mrOk : mrCancel);
        });
    }

    QStringList escolhas;
};

// The boxes answered in order from a list (OK beyond it), each recorded with its text and whether
// No is its default button.
class Caixas {
public:
    explicit Caixas(QList<int> respostas = {})
        : m_respostas(std::move(respostas)), m_responder([this](KyMessage& m) {
              textos << m.text;
              padraoNao << (m.defaultButton && *m.defaultButton == mbNo);
              return m_respostas.isEmpty() ? mrOk : m_respostas.takeFirst();
          })
    {
    }
    QStringList textos;
    QList<bool> padraoNao;

private:
    QList<int> m_respostas;
    KyMessageResponder m_responder;
};

class PosVendaTest : public alpTeste::AlpTest {
protected:
    void SetUp() override
    {
        AlpTest::SetUp();
        sessao("Seccionamento_Nome", "Rodoviária Curitiba");
        sessao("Funcionario_NomeUsual", "Maria");
        exec(QStringList{
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (99, '9999', 'Site', 'Agência', 1), (98, '9993', 'Parceiro', 'Agência', 1)"),
            QStringLiteral(
                "INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES"
                " (1, 'Normal'), (2, 'Normal'), (3, 'Normal'), (4, 'Normal'), (99, 'Normal'), (98, 'Normal')"),
            QStringLiteral(
                "INSERT INTO Parametro (Nome, Valor) VALUES ('PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0'),"
                " ('CodigoEmpresaDORVALE', '00001')"),
            QStringLiteral("UPDATE Pessoa SET HomePage = '%1' WHERE Id = 10").arg(SSite),
            QStringLiteral(
                "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (57, 'Maria Souza', 'maria',"
                " 'U', '%1')")
                .arg(GerarHashSenha(SSenha)),
        });
        for (int numero : {RelatorioHistoricoAlp, RelatorioDevolucaoAlp})
            exec({QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                                 " TotalLinhas, `SQL`, Bloqueio) VALUES (%1, 'ALP', '', 6, 1, 1, 80, 66,"
                                 " 'SELECT Id FROM Alp WHERE Id = :Alp_Id', 0)")
                      .arg(numero)});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &dm.Connection;
        controle.CurrentUser =
            TUserDef{57, 0, QStringLiteral("Maria Souza"), QStringLiteral("maria"), QString(), false};
        SetUserControl(&controle);
    }

    void TearDown() override
    {
        SetUserControl(nullptr);
        kyforms::LiberarForms();
        AlpTest::TearDown();
    }

    // A trigger that refuses the statement on the table, for a write that must leave nothing.
    void falhar(const char* nome, const char* momento, const char* tabela)
    {
        exec({QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT ="
                             " 'falha de teste'")
                  .arg(QLatin1String(nome), QLatin1String(momento), QLatin1String(tabela))});
    }

    // A legacy ticket (situation N unless told), issued against the line or reserved for it.
    int bilhete(int Id, const char* situacao = "N")
    {
        exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb,"
                             " Desemb, SitBilh) VALUES (%1, '00001', '       BPE', '    1', LPAD(%1, 10, '0'), '0001',"
                             " '0002', '0001', '0002', '%2')")
                  .arg(Id)
                  .arg(QLatin1String(situacao))});
        return Id;
    }
    int emitida(int Linha_Id, int Bilhete_Id)
    {
        return inserir(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                           .arg(Linha_Id)
                           .arg(Bilhete_Id));
    }
    int reserva(int Linha_Id, int Bilhete_Id)
    {
        return inserir(QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                           .arg(Linha_Id)
                           .arg(Bilhete_Id));
    }
    QString situacao(int Bilhete_Id)
    {
        return texto(QStringLiteral("SELECT SitBilh FROM RoDaz.MVDQA50 WHERE Id = %1").arg(Bilhete_Id));
    }
    // The ticket's history entries: order and text.
    QString historico(int Bilhete_Id)
    {
        return lista(
            QStringLiteral("SELECT CONCAT(Historico.cOrdem, ':', Historico.mOp) FROM RoDaz.MZVDA63 AS Historico"
                           " JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Codigo = Historico.cCodigo"
                           " AND Bilhete.Modelo = Historico.cMod AND Bilhete.Serie = Historico.cSerie"
                           " AND Bilhete.Bilhete = Historico.cBilhet WHERE Bilhete.Id = :Id ORDER BY Historico.cOrdem"),
            {{"Id", Bilhete_Id}});
    }
    int contar(const QString& sql) { return numero(sql); }

    // The session section's own date moved a number of days from the server's (its locality's
    // offset), so that only the section's clock gives the right day.
    void adiantarSecao(int dias)
    {
        exec({QStringLiteral("UPDATE Localidade SET FusoHorario = %1 WHERE Id = 2").arg(dias * 24 * 60)});
    }
    // Today at the session's section, as the server gives it, plus some days, as SQL.
    QString diaSecao(int dias = 0)
    {
        return QStringLiteral("DATE_ADD(DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)), INTERVAL %1 DAY)").arg(dias);
    }
    // The same as the server writes it (yyyy-mm-dd).
    QString dataSecao(int dias = 0)
    {
        return texto(QStringLiteral("SELECT CAST(") + diaSecao(dias) + QStringLiteral(" AS CHAR)"));
    }

    TKyUserControl controle;
};

} // namespace alpPosTeste
