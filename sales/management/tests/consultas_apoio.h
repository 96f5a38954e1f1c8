#pragma once

// What the ticket queries' tests share: two companies (08811 VIAÇÃO UM, 08812 VIAÇÃO DOIS), the
// stops 0801 Curitiba and 0803 Ponta Grossa in Paraná and 0802 Joinville in Santa Catarina (0801 and
// 0802 agencies), line 08801 of VIAÇÃO UM from Ponta Grossa to Joinville ("Sul", authority 9801
// ANTT, its prefix of vehicle type 9801 category 88 LEITO) with its daily 07:00 outbound schedule
// 9801, line 08802 of VIAÇÃO DOIS from Ponta Grossa to Curitiba ("Norte", authority 9802), the
// employee 000821 JOÃO BILHETEIRO, and the ticket types 01, 04, 10 and 11.

#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyQuery.h"
#include "KyZQuery.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace consultasTeste {

inline void exec(std::initializer_list<const char*> sql)
{
    QStringList l;
    for (const char* s : sql)
        l << QString::fromUtf8(s);
    KyTestDb::instance().exec(l);
}

inline void exec(const QStringList& sql)
{
    KyTestDb::instance().exec(sql);
}

// The values of one field over every row, joined by "|".
inline QString Coluna(DataSet& d, const char* campo)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next())
        r << d.FieldByName(QLatin1String(campo)).DisplayText();
    d.First();
    return r.join(QLatin1Char('|'));
}

inline QStringList Linhas(DataSet& d, std::initializer_list<const char*> campos)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next()) {
        QStringList l;
        for (const char* c : campos)
            l << d.FieldByName(QLatin1String(c)).DisplayText();
        r << l.join(QLatin1Char('|'));
    }
    d.First();
    return r;
}

// Presses the wait window's Cancel as soon as it shows.
inline void CancelarEspera()
{
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
                b && w->isVisible() && b->isVisible()) {
                t->stop();
                t->deleteLater();
                b->click();
                return;
            }
    });
    t->start();
}

class ConsultasTeste : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        exec({
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (9801, 'Brasil', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9801, 'PR', 'Paraná', 9801),"
            " (9802, 'SC', 'Santa Catarina', 9801)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9801, 'Curitiba', 9801), (9802, 'Joinville', 9802),"
            " (9803, 'Ponta Grossa', 9801)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (9801, '0801', 'CURITIBA', 'Agência', 9801), (9802, '0802', 'JOINVILLE', 'Agência', 9802),"
            " (9803, '0803', 'PONTA GROSSA', 'Secção', 9803)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
            " (9811, 'Juridica', 'VIAÇÃO UM LTDA', 'VIAÇÃO UM', 1), (9812, 'Juridica', 'VIAÇÃO DOIS LTDA', 'VIAÇÃO "
            "DOIS', 1),"
            " (9821, 'Fisica', 'João Bilheteiro', 'JOÃO', 0)",
            "INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9811, 9811, '08811'), (9812, 9812, '08812')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (9821, '0821', '000821')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (9801, 'ANTT'), (9802, 'DER-PR')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Sentido,"
            " PoderConcedente_Id) VALUES (9801, '08801', 9811, 9803, 9802, 'Sul', 9801),"
            " (9802, '08802', 9812, 9803, 9801, 'Norte', 9802)",
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (9801, '88', 'LEITO')",
            "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (9801, 9801, 9801)",
            "INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id) VALUES (9801, 9801)",
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES (9801, 9801, 'Ida', '07:00', 1)",
            "INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'Normal'), ('04', 'Reserva'),"
            " ('10', 'Passe jovem'), ('11', 'Idoso')",
        });
    }
};

} // namespace consultasTeste
