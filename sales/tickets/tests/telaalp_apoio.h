#pragma once

// What the agency voucher screen's tests share: the vouchers' fixture (agent 31 at agency 0002,
// vouchers and lines written column by column) with the people the client and collector rules
// read (JOSÉ by CPF, ANA on the negative list, PEDRO a day short of 60), the screen's parameters
// (cash up to 1000 and discounts up to 10 % without the rights), the screen's rights granted, the
// card-terminal simulator as the card program, a stored report 144, and the dialogs the screen
// opens answered in turn from a script.

#include "alp_apoio.h"
#include "janelas_apoio.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "uALPPassagemDlg.h"
#include "uAlpAgencia.h"
#include "uDetalhePassagem.h"
#include "uRSImprimirZeos.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace telaAlpTeste {

inline const QString SCpfJose = QStringLiteral("123.456.789-09");  // 41, man born 1950
inline const QString SCpfAna = QStringLiteral("987.654.321-00");   // 43, on the negative list
inline const QString SCpfPedro = QStringLiteral("111.444.777-35"); // 44, a day short of 60
inline const QString SCpfLivre = QStringLiteral("390.533.447-05"); // nobody's

// Answers each modal window the screen opens, in turn: what the script's next step does with it
// (its title recorded first); each step ends with one of the window's buttons. A window beyond the
// script is closed, so that a test fails instead of hanging.
class Janelas : public JanelasRoteiro<Janelas> {
public:
    // A one-choice window: the option by its index, or cancelled with -1.
    Janelas& escolher(int indice)
    {
        return depois([this, indice](QDialog* w) {
            QStringList opcoes;
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                opcoes << r->text().trimmed();
            escolhas << opcoes.join(QLatin1Char('/'));
            if (indice < 0) {
                w->reject();
                return;
            }
            // A lone option clicked again would be unchecked.
            QRadioButton* opcao = w->findChildren<QRadioButton*>()[indice];
            if (!opcao->isChecked())
                opcao->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
    }

    QStringList escolhas;
};

class TelaAlpTest : public alpTeste::AlpTest {
protected:
    void SetUp() override
    {
        AlpTest::SetUp();
        sessao("Seccionamento_Nome", "Rodoviária Curitiba");
        sessao("Funcionario_NomeUsual", "Maria");
        exec({
            // The section look-ups read the state's region.
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9701, 'Sul')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9701, 1, 9701)"),
            QStringLiteral("UPDATE UF SET PaisRegiao_Id = 9701"),
            // Agencies free to work: no contract required, none blocked.
            QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Liberada'),"
                           " (2, 'Liberada'), (3, 'Liberada')"),
            QStringLiteral("UPDATE Pessoa SET eFuncionario = 1 WHERE Id IN (31, 32)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1) VALUES"
                           " (41, 'Fisica', 'JOSÉ DA SILVA', 'JOSÉ', '(41) 3333-0001'),"
                           " (43, 'Fisica', 'ANA PEREIRA', 'ANA', '(41) 3333-0003'),"
                           " (44, 'Fisica', 'PEDRO ALVES', 'PEDRO', '(41) 3333-0004')"),
            QStringLiteral(
                "INSERT INTO PessoaFisica (Pessoa_Id, CPF, Sexo, DataNascimento) VALUES"
                " (41, '%1', 'Masculino', '1950-05-10'), (43, '%2', 'Feminino', '1980-01-01'),"
                " (44, '%3', 'Masculino', DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL 60 YEAR), INTERVAL 1 DAY))")
                .arg(SCpfJose, SCpfAna, SCpfPedro),
            QStringLiteral("INSERT INTO Negativacao (Pessoa_Id, Confirmada, DataOperacao, HoraOperacao) VALUES"
                           " (43, 1, CURRENT_DATE, '08:00')"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('IdadeIdoso', '60'), ('IdadeIdosa', '60'),"
                           " ('LimiteDescontoALP', '10'), ('ALPMaximoEntradaEmDinheiro', '1000'),"
                           " ('SistemaAlpTef', ''), ('PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0')"),
            // The receipt as the tests see it: its number and parameters in the print window.
            QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                           " TotalLinhas, `SQL`, Bloqueio) VALUES (144, 'Recibo de ALP', '', 6, 1, 1, 80, 66,"
                           " 'SELECT Id FROM Alp WHERE Id = :Alp_Id', 0)"),
        });
        for (const char* a :
             {"actPermitirEmissaoRemessaDinheiro", "actLiberarEmissaoDinheiroALP", "actPermitirDescontoALP",
              "actIncluirPassagemALP", "actExcluirPassagemALP", "actPermitirMarcarContestada"})
            direito(a, true);
        for (const char* a : {"actLiberarEntradaDinheiroMaior", "actPermitirLimiteDescontoALP",
                              "actPermitirLocalizarALPVencida", "actAlterarTaxaDespesaALp"})
            direito(a, false);
    }

    void TearDown() override
    {
        kyforms::LiberarForms();
        AlpTest::TearDown();
    }

    // A voucher as the screen saves one: with its client (JOSÉ) and a typed collector.
    int alp(const alpTeste::Colunas& valores = {})
    {
        alpTeste::Colunas c = {{QStringLiteral("Pessoa_Id_Cliente"), QStringLiteral("41")},
                               {QStringLiteral("Pessoa_Nome_Destino"), QStringLiteral("'CARLOS'")}};
        for (auto it = valores.begin(); it != valores.end(); ++it)
            c.insert(it.key(), it.value());
        return AlpTest::alp(c);
    }

    // The screen, modeless, on the voucher (empty without one).
    TFAlpAgencia* tela(int Alp_Id = 0)
    {
        TFAlpAgencia* f = TFBase::ClassExibir<TFAlpAgencia>();
        if (Alp_Id > 0)
            f->Abrir(Alp_Id);
        return f;
    }

    // The card-terminal simulator as the card program, with the case's options.
    void programa(const QString& opcoes)
    {
        ASSERT_TRUE(pasta.isValid());
        const QString ini = pasta.filePath(QStringLiteral("tef.ini"));
        const SqlConnectionParams p = KyTestDb::instance().tcpParams();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[ConfigPadrao]\nSQLServidorPadrao=%1\nSQLPortaPadrao=%2\nSQLBancoPadrao=%3\n"
                               "SQLUsuarioPadrao=%4\nSQLSenhaPadrao=%5\n")
                    .arg(p.host)
                    .arg(p.port)
                    .arg(p.database, p.user, QString::fromLatin1(p.password.toLatin1().toHex().toUpper()))
                    .toUtf8());
        f.close();
        KyExecSQL(dm.Connection, QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Nome = 'SistemaAlpTef'"),
                  {{"Valor", KyTestDb::buildDir() + QStringLiteral("/tools/ky-tef-simulador --config=") + ini
                                 + QStringLiteral(" --registro=") + pasta.filePath(QStringLiteral("argumentos.txt"))
                                 + QLatin1Char(' ') + opcoes}});
    }

    // A column of the voucher as stored.
    QString coluna(int Alp_Id, const char* expressao)
    {
        return lista(QStringLiteral("SELECT IFNULL(%1, '-') FROM Alp WHERE Id = :Id").arg(QLatin1String(expressao)),
                     {{"Id", Alp_Id}});
    }

    static QString campo(TFAlpAgencia* f, const char* nome) { return f->dsMestre->FieldByName(nome).AsString(); }
    static void digitar(TFAlpAgencia* f, const char* nome, const QString& texto)
    {
        f->dsMestre->EnsureEditing();
        f->dsMestre->FieldByName(nome).setText(texto);
    }

    kyforms::AjustesBuscaTemporarios buscas;
    QTemporaryDir pasta;
};

// Ticket management's detail, recording the keys it was asked for, trimmed, as "code|model|series|number";
// a key not padded as the ticket table stores it would find nothing there.
class DetalheTeste : public IDetalhePassagem {
public:
    explicit DetalheTeste(QStringList& abertas) : m_abertas(abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& p) override
    {
        EXPECT_TRUE(p == TChavePassagem::De(p.Codigo, p.Modelo, p.Serie, p.Bilhete))
            << "a key not padded: "
            << QStringList{p.Codigo, p.Modelo, p.Serie, p.Bilhete}.join(QLatin1Char('|')).toStdString();
        m_abertas << QStringList{p.Codigo, p.Modelo.trimmed(), p.Serie.trimmed(), p.Bilhete}.join(QLatin1Char('|'));
    }

private:
    QStringList& m_abertas;
};

// An issued ticket linked through the ticket dialog that Novo opens: company 1, model BPE, series 1
// and that number, then OK. The error Novo raised, if any.
inline std::optional<QString> vincularPassagem(const std::function<void()>& Novo, const char* numero)
{
    whenModal([numero](QWidget* w) {
        auto* d = qobject_cast<TFALPPassagemDlg*>(w);
        if (!d) {
            closeIfOpen(*qobject_cast<QDialog*>(w));
            return;
        }
        for (auto [campo, texto] : {std::pair{"Empresa_Codigo", "1"}, std::pair{"Modelo", "BPE"},
                                    std::pair{"Serie", "1"}, std::pair{"Numero", numero}}) {
            d->cdsPassagem->EnsureEditing();
            d->cdsPassagem->FieldByName(campo).setText(QLatin1String(texto));
        }
        d->setModalResult(mrOk);
        QMetaObject::invokeMethod(
            d, [d] { closeIfOpen(*d); }, Qt::QueuedConnection);
    });
    return kyforms::Erro(Novo);
}

} // namespace telaAlpTeste
