#pragma once

// What the section tests share: the data module on the test server, a logged-in user, the
// workstation's settings and protection key in a folder of the test's own with the token key set,
// every section right held, and a small network laid anew before each test: two companies (the
// first with an intermediation rate), a person who is no company, a locality, four active road
// gateways (one of type "qbx") besides an inactive one and one of another category, the agency
// 9501, the outsourced agency 9502 and the section 9503 with a contract.

#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "Seccionamentos.h"
#include "uCadSeccionamento.h"
#include "uConfigLocal.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace secoes {

inline TDM& Dm()
{
    return kyforms::DmDeTeste();
}

inline SqlConnection& C()
{
    return Dm().Connection;
}

using kyforms::Contar;
using kyforms::Direito;
using kyforms::Lista;
using kyforms::Texto;

inline const char* const DireitosSecao[] = {"actSeccionamentoPublico",
                                            "actPermitirBloquearVendaDinheiro",
                                            "actPermitirAlterarTempoExtraBloqueioAcesso",
                                            "actPermitirAlterarCodigoANTT",
                                            "actPermitirBloquearReservaPoltrona",
                                            "actHistoricoBloqueioReservaPoltrona",
                                            "actPermitirConfigurarTaxaServico",
                                            "actPermitirConfigurarTaxaAdministrativa",
                                            "actPermitirConfigurarPDV",
                                            "actVisualizarAuditoriaLogSeccionamento",
                                            "actPermitirCadastrarCartaoKycard",
                                            "actPermitirConfigurarSeccionamentoOrvita"};

constexpr int kUsuario = 9501;
constexpr int kAgencia = 9501;
constexpr int kTerceirizada = 9502;
constexpr int kComContrato = 9503;
constexpr int kEmpresa = 9501;      // Pessoa.Id; its PessoaEmpresa.Id is 9511
constexpr int kOutraEmpresa = 9502; // PessoaEmpresa.Id 9512

using kyforms::Erro;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;

class Secoes : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        Dm();
        m_chaveAnterior = dataProtectionKeyFile();
        setDataProtectionKeyFile(m_pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(m_pasta.filePath(QStringLiteral("retaguarda.ini")));
        GravarChaveTokenKycard(QString::fromLatin1(ChaveToken().toBase64()));
        KyTestDb::instance().reset();
        QStringList sql;
        sql << QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                              " (9501, 'Juridica', 'ZZ VIACAO SECOES LTDA', 'ZZ VIACAO', 1),"
                              " (9502, 'Juridica', 'ZZ OUTRA VIACAO LTDA', 'ZZ OUTRA', 1),"
                              " (9503, 'Fisica', 'ZZ PESSOA FISICA', 'ZZ FISICA', 0)")
            << QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo, PercentualIntermediacao) VALUES"
                              " (9511, 9501, '09501', 2.5), (9512, 9502, '09502', 0)")
            << QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (9501, '11222333000181')")
            << QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9501, 'ZZ PAIS', 'ZS')")
            << QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9501, 'ZZ REGIAO')")
            << QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9501, 9501, 9501)")
            << QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                              " (9501, 'ZS', 'ZZ ESTADO', 9501, 9501)")
            << QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9501, 'ZZ CIDADE', 9501)")
            << QStringLiteral("INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type, Active) VALUES"
                              " (9501, 'ZZ SITE', 'road', 'web', 1), (9502, 'ZZ APP', 'road', 'app', 1),"
                              " (9503, 'ZZ TOTEM', 'Road', 'totem', 1), (9504, 'ZZ PROPRIO', 'road', 'QBX', 1),"
                              " (9505, 'ZZ ANTIGO', 'road', 'web', 0), (9506, 'ZZ AEREO', 'air', 'web', 1)")
            << QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Pessoa_Id) VALUES"
                              " (9501, '9501', 'ZZ AGENCIA', 'Agência', 9501, 9501),"
                              " (9502, '9502', 'ZZ TERCEIRIZADA', 'AGÊNCIA TERCEIRIZADA', 9501, 9501),"
                              " (9503, '9503', 'ZZ COM CONTRATO', 'Agência de turismo', 9501, 9501)")
            << QStringLiteral("INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal,"
                              " Situacao) VALUES (9503, 'ZZ-1', '2025-01-01', '2099-12-31', 'Ativo')")
            << QStringLiteral(
                   "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (9501, 'ZZ Secoes', 'ZZSECAO', 'U')")
            << QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao) VALUES ('HabilitarTaxaServico', 'S',"
                              " 'Taxa de serviço')");
        KyTestDb::instance().exec(sql);
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), kUsuario);
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZSECAO"));
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9501"));
        for (const char* a : DireitosSecao)
            Direito(a, true);
    }

    void TearDown() override
    {
        LiberarForms();
        SetConfigLocalFileName(QString());
        setDataProtectionKeyFile(m_chaveAnterior);
    }

    // The installation's token key of the tests.
    static QByteArray ChaveToken()
    {
        static const QByteArray chave = NewProtectionKey();
        return chave;
    }

    // The registry on one section (the menu's opener, then the section as Localizar filters it).
    static TFCadSeccionamento* Abrir(int secao)
    {
        return TFBaseAssDB::ClassExibir<TFCadSeccionamento>(QStringLiteral("Seccionamento.Id = ")
                                                            + QString::number(secao));
    }

    // A new section typed on the master and posted.
    static void NovaSecao(TFCadSeccionamento* form, const QString& codigo, const QString& empresa = QString())
    {
        TKyZDataSet* m = form->dsMestre;
        m->Append();
        m->FieldByName("Codigo").setAsString(codigo);
        m->FieldByName("Nome").setAsString(QStringLiteral("ZZ NOVA ") + codigo);
        m->FieldByName("Tipo").setAsString(QStringLiteral("AGÊNCIA"));
        m->FieldByName("Pessoa_Id").setText(QString::number(kEmpresa));
        m->FieldByName("Localidade_Id").setText(QStringLiteral("9501"));
        if (!empresa.isEmpty())
            m->FieldByName("Empresa_Codigo").setText(empresa);
        m->Post();
    }

    static int IdDe(const QString& codigo)
    {
        return Contar(QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :C"), {{"C", codigo}});
    }

private:
    QTemporaryDir m_pasta;
    QString m_chaveAnterior;
};

// The rows of the grid of the modal window about to come up (-1 when it has none), the window's
// title with them; the window is closed.
inline void LinhasDaJanela(int& linhas, QString& titulo)
{
    linhas = -1;
    whenModal([&linhas, &titulo](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* g = w->findChild<TKyDBGrid*>(); g && g->DataSource() && g->DataSource()->DataSet())
            linhas = g->DataSource()->DataSet()->RecordCount();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(0);
    });
}

} // namespace secoes
