#pragma once

// What the subsystem's tests share: the data module on the test server with user 1 in the session
// and in no sector restriction, the finance connection's settings pointing at the finance
// system's stand-in, and the few rows a contract needs (the company and its head office, a client
// with its class and address, the bank slip and a plan).

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uConfigLocal.h"
#include "uRSImprimirZeos.h"

#include <QCheckBox>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace financeiro {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Texto;

// An amount written with a point ("-10.25").
inline Currency moeda(const char* texto)
{
    return *Currency::parse(std::string_view(texto));
}

inline constexpr int kEmpresa = 10;
inline constexpr int kSecao = 1;
inline constexpr int kCliente = 20;
inline constexpr int kBoleto = 3;
inline constexpr int kPlano = 1;

// The next print dialog (past the windows of Exceto) answered by printing into a text file of the
// folder ("<Nome><n>.txt", n counting the prints); the layouts' numbers in order.
inline void ImprimirEmArquivo(QList<int>& numeros, const QString& pasta, const QString& nome, QWidget* Exceto = nullptr)
{
    whenModal(
        [pasta, nome, &numeros](QWidget* w) {
            auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
            if (!impressao) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            numeros << impressao->Layout().Numero;
            impressao->chkSalvarArquivo->setChecked(true);
            impressao->chkVisualizar->setChecked(false);
            answerNameAndFolder(nome + QString::number(numeros.size()), pasta, impressao);
            impressao->btnImprimir->click();
            kyforms::Processar();
            closeIfOpen(*impressao);
        },
        QList<QPointer<QWidget>>{QPointer<QWidget>(Exceto)});
}

class FinanceiroTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        PrepararBanco();
        TDM& dm = kyforms::DmDeTeste();
        dm.Connection.ExecuteDirect(QStringLiteral("SET timestamp = DEFAULT"));
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ OPERADOR"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        s.SetAsString(QStringLiteral("Seccionamento_Id"), QString::number(kSecao));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("MATRIZ"));
        kyforms::Direito("actNaoRestringirSetor", true);
        ASSERT_TRUE(m_pasta.isValid());
        SetConfigLocalFileName(m_pasta.filePath(QStringLiteral("retaguarda.ini")));
        const SqlConnectionParams f = KyTestDb::instance().financeiroParams();
        GetConfigLocal().setConexao(TServidor::Vizo, {f.host, f.database, f.port, f.user, f.password});
    }

    void TearDown() override
    {
        kyforms::LiberarForms();
        SetConfigLocalFileName(QString());
    }

    // The rows a test starts from: the seeds alone. A test of the demo starts from the demo instead,
    // loaded in its place (a reset before it would be undone at once).
    virtual void PrepararBanco() { KyTestDb::instance().reset(); }

    static TDM& Dm() { return kyforms::DmDeTeste(); }
    static SqlConnection& C() { return kyforms::DmDeTeste().Connection; }
    static void Exec(const QString& sql, const SqlBinds& binds = {}) { KyExecSQL(C(), sql, binds); }
    // Rows of the finance system's stand-in, on a connection of the test's own.
    static QString ListaFinanceiro(const QString& sql)
    {
        auto c = KyTestDb::instance().connect(QStringLiteral("quarvo"));
        auto q = KyOpenQuery(*c, sql);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r.join(QLatin1Char('|'));
    }
    static void ExecFinanceiro(const QString& sql) { KyTestDb::instance().exec({sql}, QStringLiteral("quarvo")); }

    // The company "00001" with its head office "0001", user 1, the client with a class of 3 grace
    // days and 2 % a month and a residential address in Curitiba, the bank slip (finance code 20)
    // and a plan.
    static void Cadastros()
    {
        for (const char* sql : {
                 "INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (1, 'ZZ OPERADOR', 'ZZ')",
                 "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')",
                 "INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)",
                 "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'PR', 'Paraná', 1, 1)",
                 "INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (1, 'Curitiba', 1, '4106902')",
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (10, 'Juridica',"
                 " 'Viação Teste Ltda.', 'VIAÇÃO TESTE', 1)",
                 "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')",
                 "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (10, '11.222.333/0001-81')",
                 "INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                 " VALUES (10, 'Residencial', 1, 'Rua da Matriz', '1', 'Centro', '80010000')",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                 " (1, '0001', 'MATRIZ', 'Administração', 1, 10)",
                 "INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES"
                 " (1, 'CORPORATIVO', 2, 3)",
                 "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eCliente, PessoaClassificacaoCliente_Id, Telefone1)"
                 " VALUES (20, 'Juridica', 'Turismo Serra {Alta} Ltda.', 'SERRA ALTA', 1, 1, '(41) 3333-4444')",
                 "INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ, ePublico) VALUES (20, '55.666.777/0001-88', 0)",
                 "INSERT INTO PessoaEndereco (Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro, CEP)"
                 " VALUES (20, 'Residencial', 1, 'Av. São João', '500', 'Batel', '80020-000')",
                 "INSERT INTO TipoDocumento (Id, Descricao, Ativo, Validacao, CodigoQUARVO) VALUES"
                 " (3, 'BOLETO BANCÁRIO', 1, 'Boleto', 20)",
                 "INSERT INTO PlanoPagto (Id, Descricao, Inativo, NParcelas) VALUES (1, '30/60/90 DIAS', 0, 3)",
             })
            Exec(QString::fromUtf8(sql));
    }

    // A contract of the company and client, with its type, situation and number.
    static int Contrato(const QString& tipo, const QString& situacao, const QVariant& numero = {})
    {
        Exec(QStringLiteral("INSERT INTO Contrato (Numero, TipoContrato, StatusContrato, Emissao, ValidoAte,"
                            " Seccionamento_Id_Responsavel, Pessoa_Id_Empresa, Pessoa_Id_Cliente, TotalContrato)"
                            " VALUES (:Numero, :Tipo, :Situacao, '2026-03-01', '2026-12-31', 1, 10, 20, 1000)"),
             {{"Numero", numero.isValid() ? Variant(numero.toInt()) : Variant::null()},
              {"Tipo", tipo},
              {"Situacao", situacao}});
        return kyforms::UltimoId();
    }

    // An active bank-slip title of the contract.
    static int Titulo(int contrato, const QString& numero, const char* valor, const char* vencimento = "2026-04-10",
                      int ativo = 1)
    {
        Exec(QStringLiteral("INSERT INTO ContaReceber (Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                            " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id)"
                            " VALUES (:Numero, '2026-03-10', :Vencimento, :Valor, :Ativo, 20, 3, 1, :Contrato)"),
             {{"Numero", numero},
              {"Vencimento", QString::fromLatin1(vencimento)},
              {"Valor", QString::fromLatin1(valor)},
              {"Ativo", ativo},
              {"Contrato", contrato}});
        return kyforms::UltimoId();
    }

private:
    QTemporaryDir m_pasta;
};

} // namespace financeiro
