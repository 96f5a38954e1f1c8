/*
 * Tests the look-ups of TEvento, which take a typed text, find its row and write the results into
 * dataset fields that the caller names. Each test inserts rows with SQL, calls a look-up on a
 * record made by registro and reads the fields back as text. Refusals are compared through erroDe,
 * which gives an empty string for a call that succeeds, the message for one that raises and
 * "<abort>" for a cancelled choice. Records are often reused between calls, so many checks depend
 * on what the call before them left in the fields.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDB.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "uEvento.h"
#include "uMsgDadosDlg.h"
#include "lookup_support.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Gives Null a text of its own, so that a cleared field can be told from one holding an empty
// string or zero. Field names go through Latin-1, which is enough while they stay ASCII.
QString textoOuNulo(const DataSet& ds, const char* campo)
{
    const Field& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? QStringLiteral("<null>") : f.AsString();
}

// Decodes UTF-8 for accented texts and for const char* variables, which QStringLiteral cannot take
// because it needs a literal.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Two companies with lines between two sections, a line of a person who is no company, two
// vehicles of one code in the two companies and one vehicle type of a line's prefix.
class LinhasTest : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        GetEvento();
        exec({
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (1, '0001', 'Porto Velho', 'Agência', 1), (2, '0002', 'São Paulo', 'Agência', 1)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (20, 'Jurídica', 'Viação Um Ltda', 'Viação Um', 1), (21, 'Jurídica', 'Viação Dois Ltda', "
                           "'Viação Dois', 1),"
                           " (22, 'Jurídica', 'Fretes Ltda', 'Fretes', 0)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (20, '00001'), (21, '00002')"),
            QStringLiteral(
                "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
                " (5, '00012', 21, 1, 2), (6, '0012a', 20, 2, 1), (7, '12345', 20, 1, 9), (8, '00077', 22, 1, 2)"),
            QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (3, 1), (3, 2), (3, 3)"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                           " (4, '03', 'Leito total', 'Leito'), (5, '01', 'Convencional', 'Conv')"),
            QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, AnoChassi, Pessoa_Id_Empresa, TipoVeiculo_Id, "
                           "VizoPoltrona_Id) VALUES"
                           " (40, 1001, 'ABC1D23', 2019, 20, 4, 3), (41, 1001, 'XYZ9W87', NULL, 21, 5, NULL)"),
            QStringLiteral(
                "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (1, 1, 4)"),
            QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id) VALUES (5, 1)"),
            QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (9, '07', 'Passe livre')"),
        });
    }
};

} // namespace

TEST_F(LinhasTest, LineCodesAreZeroFilledToFiveAndTheCompanyChecked)
{
    TEvento& ev = GetEvento();
    // "12" is filled to 00012. " 12a " is trimmed first and then filled to 0012a. "123456" is
    // longer than five characters and keeps the first five, 12345; as the destination of that line
    // has no row, its description ends after the "x ".
    const struct {
        const char* digitado;
        const char* id;
        const char* codigo;
        const char* descricao;
    } casos[] = {
        {"12", "5", "00012", "Porto Velho x São Paulo"},
        {" 12a ", "6", "0012a", "São Paulo x Porto Velho"},
        {"123456", "7", "12345", "Porto Velho x "},
    };
    for (const auto& c : casos) {
        // A fresh record for each case, so a value left by the case before cannot satisfy the
        // checks.
        auto ds = registro({{"Id", ftInteger}, {"Codigo", ftString}, {"Descricao", ftString}});
        ev.LinhaSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                        S(c.digitado));
        EXPECT_EQ(textoOuNulo(*ds, "Id"), S(c.id)) << c.digitado;
        EXPECT_EQ(textoOuNulo(*ds, "Codigo"), S(c.codigo)) << c.digitado;
        EXPECT_EQ(textoOuNulo(*ds, "Descricao"), S(c.descricao)) << c.digitado;
    }

    auto ds = registro({{"Id", ftInteger}, {"Codigo", ftString}, {"Descricao", ftString}});
    // Returns the error text, empty on success. All calls write to the same ds, which lets the
    // checks below see whether a refused call changed what the last accepted one wrote.
    const auto linha = [&](const char* codigo, const char* empresa) {
        return erroDe([&] {
            ev.LinhaSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Descricao"), S(codigo),
                            S(empresa));
        });
    };
    // The line's company must be the caller's; nothing is written otherwise.
    EXPECT_EQ(linha("12a", "00001"), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("0012a"));
    EXPECT_EQ(linha("12", "00001"), S("Operação não permitida!\rEsta linha não pertence a empresa 00001"));
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("0012a"));
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("6"));
    EXPECT_EQ(linha("12", "00002"), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("5"));
    // A line whose owner is no company is not found; the caller's condition narrows.
    EXPECT_EQ(linha("77", "00001"), S("Linha não cadastrada ou indisponível: 00077"));
    EXPECT_EQ(erroDe([&] {
                  ev.LinhaSetTextFilter(*ds, QString(), QStringLiteral("Codigo"), QString(), QStringLiteral("12"),
                                        QStringLiteral("Linha.Pessoa_Id = 20"));
              }),
              S("Linha não cadastrada ou indisponível: 00012"));
    // The empty text clears; optional names left alone.
    ev.LinhaSetText(*ds, QString(), QStringLiteral("Codigo"), QString(), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("<null>"));
    // The Id name was passed empty in the clearing call, so the field keeps 5 from the last line
    // found.
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("5"));
}

// Code 1001 is held by vehicle 40 of person 20 and vehicle 41 of person 21, so the look-up needs
// either a condition that leaves one row or a choice by the user.
TEST_F(LinhasTest, OneVehicleCodeInTwoCompaniesOpensTheChoice)
{
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftInteger},
                        {"Codigo", ftInteger},
                        {"Placa", ftString},
                        {"Ano", ftInteger},
                        {"Poltronas", ftInteger},
                        {"Empresa", ftString}});
    // The last argument is an SQL condition on the query; the default empty one leaves both
    // vehicles in. Errors are not caught here, so a caller can either wrap the call in erroDe or
    // check the type of the exception.
    const auto veiculo = [&](const char* codigo, const char* filtro = "") {
        ev.VeiculoSetTextOld(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Placa"),
                             QStringLiteral("Ano"), QStringLiteral("Poltronas"), QStringLiteral("Empresa"), S(codigo),
                             S(filtro));
    };
    // One row: no choice; the seat count of the vehicle's seat map.
    veiculo("1001", "Veiculo.Pessoa_Id_Empresa = 20");
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("40"));
    // The count of VizoPoltronaItem rows for seat map 3, which vehicle 40 refers to.
    EXPECT_EQ(textoOuNulo(*ds, "Poltronas"), QStringLiteral("3"));
    EXPECT_EQ(textoOuNulo(*ds, "Empresa"), S("Viação Um"));

    // Two: the rows offered by plate, chassis year and company; Cancel writes nothing.
    QStringList rotulos;
    // The handler has to be set before the look-up is called, because that call does not return
    // until the modal dialog has closed.
    whenModal([&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        // A dialog of another class skips this branch, so rotulos stays empty and the comparison
        // after the call fails.
        if (auto* dlg = qobject_cast<TFMsgDadosDlg*>(w)) {
            EXPECT_EQ(dlg->windowTitle(), S("Veículo"));
            EXPECT_EQ(dlg->Msg(), S("Escolha o veículo e confirme."));
            DataSet* rows = dlg->DataSource->DataSet();
            // The Id column is hidden from the user but stays in the rows; the second dialog below
            // locates its row by it.
            EXPECT_FALSE(rows->FieldByName(QStringLiteral("Id")).Visible());
            // The labels are collected here and compared after the dialog has closed. They show
            // that AnoChassi is offered under a readable title instead of its column name.
            for (const char* c : {"Placa", "AnoChassi", "Empresa"})
                rotulos << rows->FieldByName(QString::fromLatin1(c)).DisplayLabel();
            dlg->btnCancelar->click();
        }
        processarPendentes();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    // Cancelling ends the look-up with an abort, so a caller can tell it from a look-up that found
    // its vehicle.
    EXPECT_EQ(erroDe([&] { veiculo("1001"); }), QStringLiteral("<abort>"));
    EXPECT_EQ(rotulos,
              QStringList({QStringLiteral("Placa"), QStringLiteral("Ano do chassi"), QStringLiteral("Empresa")}));
    // Still vehicle 40, written by the filtered call before the dialog was opened.
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("40"));

    // OK takes the current row.
    whenModal([&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (auto* dlg = qobject_cast<TFMsgDadosDlg*>(w)) {
            // The current row decides what OK returns, so the move to vehicle 41 has to come
            // before the click.
            dlg->DataSource->DataSet()->Locate(QStringLiteral("Id"), 41);
            dlg->btnOk->click();
        }
        processarPendentes();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    veiculo("1001");
    EXPECT_EQ(textoOuNulo(*ds, "Placa"), QStringLiteral("XYZ9W87"));
    // Vehicle 41 has no chassis year, and the 2019 left by vehicle 40 must be replaced by Null
    // instead of staying behind.
    EXPECT_EQ(textoOuNulo(*ds, "Ano"), QStringLiteral("<null>"));
    // Without a seat map the seat count is 0, not Null, unlike the missing year.
    EXPECT_EQ(textoOuNulo(*ds, "Poltronas"), QStringLiteral("0"));

    // The message names the typed text; a text that is no integer is refused before any query.
    EXPECT_EQ(erroDe([&] { veiculo("0999"); }), S("Veículo não cadastrado ou indisponível: 0999"));
    // VeiculoSetTextOld does not trim: the trailing blank alone makes the text fail the integer
    // conversion. VeiculoSetText below accepts the same code with blanks on both sides. The call
    // goes without erroDe so that the exception's type is checked.
    EXPECT_THROW(veiculo("1001 "), EConvertError);

    // By the company's code, the code trimmed; a chassis year missing stays Null.
    auto outro = registro({{"Id", ftInteger}, {"Codigo", ftString}, {"Ano", ftInteger}});
    // A year set beforehand, so that the Null expected below can only come from the look-up
    // writing it.
    outro->FieldByName(QStringLiteral("Ano")).setAsInteger(2000);
    // Company 00002 narrows code 1001 to vehicle 41, so one row remains and no dialog handler is
    // needed. The plate and seat names are empty because this record has no such fields.
    ev.VeiculoSetText(*outro, QStringLiteral("Id"), QStringLiteral("Codigo"), QString(), QStringLiteral("Ano"),
                      QString(), QStringLiteral(" 1001 "), QStringLiteral("00002"));
    EXPECT_EQ(textoOuNulo(*outro, "Id"), QStringLiteral("41"));
    EXPECT_EQ(textoOuNulo(*outro, "Codigo"), QStringLiteral("1001"));
    EXPECT_EQ(textoOuNulo(*outro, "Ano"), QStringLiteral("<null>"));
    // No company 00003 is inserted, so the vehicles of code 1001 are both excluded, and the
    // message names the vehicle's code, not the company.
    EXPECT_EQ(erroDe([&] {
                  ev.VeiculoSetText(*outro, QString(), QStringLiteral("Codigo"), QString(), QString(), QString(),
                                    QStringLiteral("1001"), QStringLiteral("00003"));
              }),
              S("Veículo não cadastrado ou indisponível: 1001"));
}

// Codes of two characters and the checks made before any query.
TEST_F(LinhasTest, ShortCodesAndTheirChecks)
{
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftString}, {"Codigo", ftString}, {"Descricao", ftString}});

    // A ticket type typed 7 is 07; clearing keeps the Id.
    ev.TipoBilheteSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                          QStringLiteral("7"));
    // Ticket type codes are filled to two characters, so "7" finds the row whose Codigo is '07'.
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("07"));
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("9"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), QStringLiteral("Passe livre"));
    // A text of blanks counts as empty: it clears code and description and raises nothing.
    ev.TipoBilheteSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                          QStringLiteral("  "));
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("<null>"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), QStringLiteral("<null>"));
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("9"));

    // A category of the line's vehicles needs the line, asked before any query.
    const auto categoriaLinha = [&](const char* categoria, const char* linha) {
        // The line is passed by its code, and the outcome comes back as text, empty when the
        // category was accepted.
        return erroDe([&] {
            ev.CategoriaLinhaSetText(*ds, QStringLiteral("Codigo"), QStringLiteral("Descricao"), S(categoria),
                                     S(linha));
        });
    };
    EXPECT_EQ(categoriaLinha("3", ""), S("É obrigatório informar a linha."));
    // An empty category is handled before the line is required, so clearing the field works even
    // when no line has been given.
    EXPECT_EQ(categoriaLinha(" ", ""), QString());
    EXPECT_EQ(categoriaLinha("3", "00012"), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("03"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), QStringLiteral("Leito total"));
    EXPECT_EQ(categoriaLinha("1", "00012"), S("Categoria não cadastrada ou indisponível: 01"));
    ev.CategoriaSetText(*ds, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("1"));
    // The look-up without a line finds category 01 and describes it by Descricao_Reduzida, 'Conv'.
    // The one by line above wrote Descricao_Empresa, 'Leito total'.
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), QStringLiteral("Conv"));

    // The vehicle types of the line's prefixes only.
    auto tipo = registro({{"Id", ftInteger}, {"Descricao", ftString}, {"Categoria", ftString}});
    // The typed text is the Id of the vehicle type here, not a code, so "4" is neither filled nor
    // matched against the category.
    ev.TipoVeiculoLinhaSetText(*tipo, QStringLiteral("Id"), QStringLiteral("Descricao"), QStringLiteral("Categoria"),
                               QStringLiteral("4"), QStringLiteral("00012"));
    EXPECT_EQ(textoOuNulo(*tipo, "Categoria"), QStringLiteral("03"));
    // Vehicle type 5 is in the table but belongs to no prefix of the line, so it is reported like
    // one that does not exist.
    EXPECT_EQ(erroDe([&] {
                  ev.TipoVeiculoLinhaSetText(*tipo, QStringLiteral("Id"), QStringLiteral("Descricao"), QString(),
                                             QStringLiteral("5"), QStringLiteral("00012"));
              }),
              S("Tipo de veículo não cadastrado ou indisponível: 5"));
}

TEST_F(LinhasTest, ProfilesTheUserMayUse)
{
    // Account 7 is a user (Tipo 'U'), 30 and 31 are profiles (Tipo 'P'). The only delegation
    // inserted is profile 30 to user 7, and that row is what sets 30 apart from 31 below.
    exec({QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Tipo) VALUES (7, 'maria', 'U'), (30, 'Vendas', 'P'),"
                         " (31, 'Gerência', 'P')"),
          QStringLiteral("INSERT INTO UsuariosPerfisDelegaveis (Usuario_id, Perfil_id) VALUES (7, 30)")});
    TEvento& ev = GetEvento();
    QAction* todos = dm.ActionList.Action(QStringLiteral("actNaoRestringirPerfilDelegavel"));
    // The enabled state of this action acts as the right to use every profile. It is switched off
    // first so that the delegation decides.
    todos->setEnabled(false);
    auto ds = registro({{"Id", ftInteger}, {"Nome", ftString}, {"Tipo", ftString}});
    const auto perfil = [&](const char* id, bool todosPerfis) {
        return erroDe([&] {
            ev.PerfilSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("Tipo"), S(id),
                             todosPerfis);
        });
    };
    const QString naoDisponivel = S("Usuário/Perfil de usuário não cadastrado ou não disponível: 31");
    // Delegated to the user only, unless the caller or the right opens every profile.
    EXPECT_EQ(perfil("30", false), QString());
    // The stored letter 'P' is written out as a word.
    EXPECT_EQ(textoOuNulo(*ds, "Tipo"), QStringLiteral("Perfil"));
    EXPECT_EQ(perfil("31", false), naoDisponivel);
    EXPECT_EQ(perfil("31", true), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Nome"), S("Gerência"));
    todos->setEnabled(true);
    EXPECT_EQ(perfil("30", false), QString());
    // Account 7 exists but is a user, and opening all profiles does not make users selectable as
    // profiles.
    EXPECT_EQ(perfil("7", true), S("Usuário/Perfil de usuário não cadastrado ou não disponível: 7"));

    // Any account, users and profiles alike.
    ev.UsuarioSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("7"),
                      QString());
    EXPECT_EQ(textoOuNulo(*ds, "Tipo"), QStringLiteral("Usuario"));
    // An empty text clears the fields instead of looking for an account, so the Tipo written just
    // above becomes Null.
    ev.UsuarioSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("Tipo"), QString(), QString());
    EXPECT_EQ(textoOuNulo(*ds, "Tipo"), QStringLiteral("<null>"));
}

// A client's requisitions and its agency vouchers: one senior-citizen voucher and one other
// not yet invoiced, one invoiced by itself, one through a ticket emitted from it, one not
// confirmed.
TEST_F(LinhasTest, RequisitionsAndVouchersNotYetInvoiced)
{
    // Invoice 1 is approved and covers requisition 11; invoice 2 covers requisition 10 but is
    // cancelled, so it does not block that requisition's vouchers. Voucher 102 is invoiced
    // directly by RequisitadaFaturaItem. Voucher 103 is invoiced indirectly: its passage 203 was
    // emitted as ticket 300, whose four key values match the PassagemTemp ticket '123' of
    // requisition 11, which is on invoice 1. Voucher 104 has Confirmada 0.
    exec({
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (50, 'Jurídica', 'Prefeitura', 'Prefeitura')"),
        QStringLiteral("INSERT INTO Contrato (Id, Numero, Pessoa_Id_Cliente) VALUES (1, 1, 50)"),
        QStringLiteral("INSERT INTO Requisicao (Id, Contrato_Id, Numero, NumeroManual, DataEmissao, Situacao) VALUES"
                       " (10, 1, 'R10', 'M10', '2024-03-01', 'Aberta'), (11, 1, 'R11', 'M11', '2024-03-02', 'Aberta')"),
        QStringLiteral("INSERT INTO RequisicaoItem (Requisicao_Id, Valor, Quantidade) VALUES (10, 25.00, 2)"),
        QStringLiteral("INSERT INTO PassagemTemp (A50Codigo, A50cModelo, A50cSerie, A50cBilhete, A50nTarifa, Seguro, "
                       "ValorDesconto,"
                       " Situacao, Requisicao_Id) VALUES ('00001', 'M', 'S', '123', 80, 2, 5, 'Normal', 11),"
                       " ('00001', 'M', 'S', '124', 1000, NULL, NULL, 'Cancelada', 11)"),
        QStringLiteral(
            "INSERT INTO Fatura (Id, Numero, StatusFatura) VALUES (1, NULL, 'Aprovada'), (2, 2, 'Cancelada')"),
        QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (1, 11), (2, 10)"),
        QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Requisicao_Id, DataOperacao, Idoso, Confirmada) VALUES"
                       " (100, 1, 'Normal', 10, '2024-03-05', 1, 1), (101, 2, 'Normal', 10, '2024-03-06', 0, 1),"
                       " (102, 3, 'Normal', 10, '2024-03-06', 0, 1), (103, 4, 'Requisitada', 10, '2024-03-07', 0, 1),"
                       " (104, 5, 'Normal', 10, '2024-03-07', 0, 0)"),
        QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Quantidade) VALUES"
                       " (200, 100, 100, 5, 3, 1), (201, 101, 100, NULL, 3, 2), (203, 103, 50, 0, 0, 1)"),
        QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Valor) VALUES (200, 10), (201, 4)"),
        QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, Valor) VALUES (200, 2), (201, 1)"),
        QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (1, 102)"),
        QStringLiteral(
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete) VALUES (300, '00001', 'M', 'S', '123')"),
        QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (203, 300)"),
    });
    TEvento& ev = GetEvento();

    // A requisition's value from its items, or without items from its normal tickets.
    auto item = registro({{"Id", ftInteger},
                          {"Numero", ftString},
                          {"Manual", ftString},
                          {"Emissao", ftDateTime},
                          {"Valor", ftCurrency},
                          {"Situacao", ftString}});
    // The typed number is the requisition's Id: "10" finds the row whose Numero is R10.
    const auto requisicao = [&](const char* numero) {
        ev.RequisicaoSetText(*item, QStringLiteral("Id"), QStringLiteral("Numero"), QStringLiteral("Manual"),
                             QStringLiteral("Emissao"), QStringLiteral("Valor"), QStringLiteral("Situacao"), S(numero),
                             QString(), false);
    };
    requisicao("10");
    EXPECT_EQ(textoOuNulo(*item, "Numero"), QStringLiteral("R10"));
    EXPECT_EQ(item->FieldByName(QStringLiteral("Emissao")).AsDateTime(), TDateTime::fromDate(2024, 3, 1));
    // One item of 25.00 with a quantity of 2 gives 50.
    EXPECT_EQ(item->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency::fromDouble(50));
    requisicao("11");
    // Requisition 11 has no items, so its tickets count: fare 80 plus insurance 2 minus discount 5
    // is 77. The ticket of 1000 is left out because its Situacao is 'Cancelada'.
    EXPECT_EQ(item->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency::fromDouble(77));
    EXPECT_EQ(erroDe([&] { requisicao("99"); }), S("Requisição não registrada no sistema: 99"));

    // Vouchers: the dataset put in edit state, the value by the voucher's kind.
    auto fatura = registro({{"Id", ftInteger},
                            {"Alp", ftString},
                            {"Requisicao", ftString},
                            {"Operacao", ftDateTime},
                            {"Valor", ftCurrency}});
    // Post ends the editing of the new record, so the dsEdit state checked below must have been
    // entered by the look-up itself.
    fatura->Post();
    const auto alp = [&](const char* numero) {
        return erroDe([&] {
            ev.AlpRequisicaoSetText(*fatura, QStringLiteral("Id"), QStringLiteral("Alp"), QStringLiteral("Requisicao"),
                                    QStringLiteral("Operacao"), QStringLiteral("Valor"), S(numero), QString());
        });
    };
    EXPECT_EQ(alp("1"), QString());
    EXPECT_EQ(fatura->State(), TDataSetState::dsEdit);
    EXPECT_EQ(textoOuNulo(*fatura, "Id"), QStringLiteral("100"));
    // The requisition is shown by its NumeroManual, M10, not by its Numero, R10.
    EXPECT_EQ(textoOuNulo(*fatura, "Requisicao"), QStringLiteral("M10"));
    EXPECT_EQ(fatura->FieldByName(QStringLiteral("Operacao")).AsDateTime(), TDateTime::fromDate(2024, 3, 5));
    // Half the fare net of its discount, then insurance, boarding fee and add-ons.
    EXPECT_EQ(fatura->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency::fromDouble(55));
    EXPECT_EQ(alp("2"), QString());
    // Voucher 2 pays in full: 100 - 4 + 3 + 1 = 100 for one passage, times the quantity 2 is 200.
    // Its Null insurance counts as zero and does not turn the whole sum into Null.
    EXPECT_EQ(fatura->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency::fromDouble(200));
    // 3 and 4 are already invoiced, 5 is not confirmed, and 9 and 0 have no voucher. A1 is no
    // number, and 01 is refused although voucher 1 exists, so leading zeros are not dropped. One
    // message, ending in the typed text, serves all these cases.
    for (const char* refused : {"3", "4", "5", "9", "0", "A1", "01"})
        EXPECT_EQ(alp(refused), S("ALP já faturada ou não registrada no sistema: ") + S(refused)) << refused;
    // The Id is still that of voucher 2, the last one accepted, so the refused numbers wrote
    // nothing over it.
    EXPECT_EQ(textoOuNulo(*fatura, "Id"), QStringLiteral("101"));
}

TEST_F(LinhasTest, AuditedEntitiesAndSmallCodeTables)
{
    // Linha has two history rows and an Entidade row, Veiculo has history only, and Pais has an
    // Entidade row but no history. These three combinations are told apart below.
    exec({

        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, DataOperacao, HoraOperacao) VALUES"
            " ('Inclusão', 'Linha', CURRENT_DATE, CURRENT_TIME), ('Alteração', 'Linha', CURRENT_DATE, CURRENT_TIME),"
            " ('Inclusão', 'Veiculo', CURRENT_DATE, CURRENT_TIME)"),
        QStringLiteral(
            "INSERT INTO Entidade (Id, Nome, Descricao) VALUES (3, 'Linha', 'Linhas'), (4, 'Pais', 'Países')"),
        QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('0005', 'Diárias')"),
        QStringLiteral(
            "INSERT INTO TipoServicoBPe (Id, Codigo, Descricao) VALUES (8, '1', 'Convencional com sanitário')")});
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftString}, {"Codigo", ftString}, {"Nome", ftString}, {"Descricao", ftString}});
    // The caller supplies the error text, in which %s is replaced by the name that was looked up.
    const auto entidade = [&](const char* nome) {
        return erroDe([&] {
            ev.EntidadeSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("Descricao"), S(nome),
                               QStringLiteral("Entidade sem histórico: %s"));
        });
    };
    // One row per audited entity; its Id only when it has its own row.
    EXPECT_EQ(entidade("Linha"), QString());
    // The two history rows of Linha count as one entity, so nothing has to be chosen.
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("3"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), QStringLiteral("Linhas"));
    EXPECT_EQ(entidade("Veiculo"), QString());
    // The Id 3 of the entity before is overwritten with Null, because Veiculo has no row in
    // Entidade to take an Id from.
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("<null>"));
    EXPECT_EQ(textoOuNulo(*ds, "Nome"), QStringLiteral("Veiculo"));
    // An Entidade row is not enough: without history the name is refused.
    EXPECT_EQ(entidade("Pais"), S("Entidade sem histórico: Pais"));

    // Normalisations of the legacy and fiscal codes.
    ev.TipoRmdSetText(*ds, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral(" 5 "));
    // " 5 " is trimmed and filled with zeros to four characters to match cCodAg.
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("0005"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), S("Diárias"));
    // Characters that are not digits are dropped, so "t-1" looks up code 1.
    ev.TipoServicoBPESetText(*ds, QString(), QStringLiteral("Id"), QStringLiteral("Codigo"), QString(),
                             QStringLiteral("t-1"));
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("1"));
    // The field called Id holds the service's code here, not its row id 8, because its name was
    // passed in the position that receives the code.
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("1"));
    // The row's id alone in the typed field, the code going nowhere.
    ds->FieldByName(QStringLiteral("Codigo")).Clear();
    ev.TipoServicoBPESetText(*ds, QStringLiteral("Id"), QString(), QString(), QStringLiteral("Descricao"),
                             QStringLiteral("x1"));
    EXPECT_EQ(textoOuNulo(*ds, "Id"), QStringLiteral("8"));
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("<null>"));
    EXPECT_EQ(textoOuNulo(*ds, "Descricao"), S("Convencional com sanitário"));
    // Only non-digits are removed. The zero of "01" stays, and the stored code '1' does not match
    // it.
    EXPECT_EQ(erroDe([&] {
                  ev.TipoServicoBPESetText(*ds, QString(), QString(), QStringLiteral("Codigo"), QString(),
                                           QStringLiteral("01"));
              }),
              S("Tipo de serviço BPe não cadastrado ou indisponível: 01"));
    // "sem" holds no digit, so nothing remains to look up and the call clears the field instead of
    // raising an error.
    ev.TipoServicoBPESetText(*ds, QString(), QString(), QStringLiteral("Codigo"), QString(), QStringLiteral("sem"));
    EXPECT_EQ(textoOuNulo(*ds, "Codigo"), QStringLiteral("<null>"));

    // The layout look-up on two field objects of one dataset.
    auto layout = registro({{"Id", ftInteger}, {"Titulo", ftString}});
    // This look-up takes the fields themselves instead of a dataset and names. No layout 77 is
    // inserted, and the message shows the number without its blanks.
    EXPECT_EQ(erroDe([&] {
                  ev.LayoutImpressaoSetText(layout->FieldByName(QStringLiteral("Id")),
                                            layout->FieldByName(QStringLiteral("Titulo")), QStringLiteral(" 77 "));
              }),
              S("Layout não cadastrado ou indisponível: 77"));
}
