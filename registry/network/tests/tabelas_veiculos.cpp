// Vehicle types and vehicles offscreen on the real tables: the BP-e and regulator service types
// typed by their digits or chosen, the new type's required fields, the imported vehicle's locked
// fields, the chassis-year range, the plate mask, a new vehicle's defaults and look-ups, and
// Localizar.

#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "uCadTipoVeiculo.h"
#include "uCadVeiculo.h"

#include "tabelas_apoio.h"

#include <QApplication>

namespace tabelasVeiculos {

using namespace tabelas;

// Test fixture that gives the tests one row set to name by literal id: vehicle 9601 is imported
// and fully linked, while vehicle 9602 has no type or seat map and belongs to a company without a
// code. Expected values further down are derived from these rows, so a change to a code, name or
// flag here has to be carried into the tests.
class Veiculos : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        // Referenced rows go in before the rows that point at them: service types before the
        // vehicle type, people before their company codes, the seat map before its items, and the
        // vehicles last. A database that enforces foreign keys would refuse another order. Company
        // 9602 gets no PessoaEmpresa row on purpose of the zeros test at the end.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO TipoServicoBPe (Id, Codigo, Descricao) VALUES (9601, '4', 'LEITO COM AR'),"
                           " (9602, '6', 'EXECUTIVO')"),
            QStringLiteral("INSERT INTO TipoServicoANTT (Id, Codigo, Descricao) VALUES (9601, '3', 'EXECUTIVO ANTT')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_PoderConcedente,"
                           " Descricao_Reduzida, Categoria_DescricaoReduzida, TipoServicoBPe_Id, TipoServicoANTT_Id)"
                           " VALUES (9601, 'Z1', 'ZZ LEITO', 'ZZ LEITO ANTT', 'ZZLEITO', 'ZL', 9601, 9601)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9601, 'Juridica', 'VIACAO TESTE LTDA', 'VIACAO TESTE', 1),"
                           " (9602, 'Juridica', 'TERCEIRO SEM CODIGO', 'TERCEIRO', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9601, '09601')"),
            QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao) VALUES (9601, 'ZZ TRES LUGARES')"),
            QStringLiteral(
                "INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) VALUES (9601, 1), (9601, 2), (9601, 3)"),
            QStringLiteral(
                "INSERT INTO Veiculo (Id, Codigo, Placa, AnoChassi, Situacao, Pessoa_Id_Empresa, TipoVeiculo_Id,"
                " VizoPoltrona_Id, DadosImportados) VALUES"
                " (9601, 9601, 'ABC-1D23', 2020, 'Normal', 9601, 9601, 9601, 1),"
                " (9602, 9602, 'XYZ-9876', 2015, 'Vendido', 9602, NULL, NULL, 0)"),
        });
    }

    // Leaves the cursor on type 9601, because the tests then call Edit on whatever row is current.
    // EXPECT rather than ASSERT is used since the function returns a value, so a failed Locate is
    // reported and the test still runs on.
    static TFCadTipoVeiculo* AbrirTipos()
    {
        TFCadTipoVeiculo* form = ExibirCadTipoVeiculo();
        EXPECT_TRUE(form->dsMestre->Locate(QStringLiteral("Id"), Variant(9601)));
        return form;
    }

    // Opens the form filtered by an SQL condition instead of through its search, so exactly one
    // vehicle is loaded and it is also the current row.
    static TFCadVeiculo* AbrirVeiculo(int id)
    {
        TFCadVeiculo* form =
            TFBaseAssDB::ClassExibir<TFCadVeiculo>(QStringLiteral("Veiculo.Id = ") + QString::number(id));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }

    // Tells NULL apart from an empty string by returning "<null>" for it. It reads the stored
    // value and not the display text, so a flag comes back as "0" and not as "Não".
    static QString Valor(DataSet* ds, const char* campo)
    {
        const Field& f = ds->FieldByName(QLatin1String(campo));
        return f.IsNull() ? QStringLiteral("<null>") : f.AsString();
    }
};

TEST_F(Veiculos, CategoriaBPePelosSeusDigitosGuardaOIdDoTipoDeServico)
{
    TFCadTipoVeiculo* form = AbrirTipos();
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoBPE"), QStringLiteral("LEITO COM AR"));
    EXPECT_EQ(Valor(form->dsMestre, "CodigoANTT"), QStringLiteral("3"));
    form->dsMestre->Edit();
    Field& bpe = form->dsMestre->FieldByName(QStringLiteral("TipoServicoBpe_Id"));
    // What is typed is the service type's code, but the field stores its id. The letter is
    // dropped, 6 is looked up as Codigo, and the row with that code has Id 9602.
    bpe.setText(QStringLiteral("x6"));
    EXPECT_EQ(bpe.AsInteger(), 9602);
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoBPE"), QStringLiteral("EXECUTIVO"));
    // The message quotes 99, the digits left after dropping the "c", and not the text as typed.
    EXPECT_EQ(Erro([&] { bpe.setText(QStringLiteral("c99")); }),
              QStringLiteral("Tipo de serviço BPe não cadastrado ou indisponível: 99"));
    EXPECT_EQ(bpe.AsInteger(), 9602) << "the old value kept";
    // Text without a digit clears the field instead of failing as an unknown code, and the
    // description that came with the id goes too.
    bpe.setText(QStringLiteral("-"));
    EXPECT_EQ(Valor(form->dsMestre, "TipoServicoBpe_Id"), QStringLiteral("<null>"));
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoBPE"), QStringLiteral("<null>"));
    // The refused Post leaves the row in edit, which is why the next lines can type a new code and
    // post again without another Edit.
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), MsgCampo(ResText::FieldRequired, QStringLiteral("Categoria BPe")));
    bpe.setText(QStringLiteral("6"));
    form->dsMestre->Post();
    // Reads the table itself to show that the id 9602 was saved and not the typed code 6.
    EXPECT_EQ(Contar(QStringLiteral("SELECT TipoServicoBPe_Id FROM TipoVeiculo WHERE Id = 9601")), 9602);
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoBPE"), QStringLiteral("EXECUTIVO"));
}

TEST_F(Veiculos, CategoriaANTTLimpaComIdEDescricaoEOTipoAindaGrava)
{
    TFCadTipoVeiculo* form = AbrirTipos();
    form->dsMestre->Edit();
    Field& antt = form->dsMestre->FieldByName(QStringLiteral("CodigoANTT"));
    // Here the user edits the code column, so clearing it must also clear the hidden id and the
    // description; otherwise the row would still save the old service type.
    antt.setText(QString());
    for (const char* campo : {"TipoServicoANTT_Id", "CodigoANTT", "DescricaoANTT"})
        EXPECT_EQ(Valor(form->dsMestre, campo), QStringLiteral("<null>")) << campo;
    // Unlike the BPe category, the ANTT one is not required, so the Post goes through with NULL.
    form->dsMestre->Post();
    // IFNULL turns the saved NULL into the word 'nulo', giving the comparison a plain text to
    // match.
    EXPECT_EQ(Texto(QStringLiteral("SELECT IFNULL(TipoServicoANTT_Id, 'nulo') FROM TipoVeiculo WHERE Id = 9601")),
              QStringLiteral("nulo"));

    form->dsMestre->Edit();
    // Code 7 is not among the seeded ANTT types. The refusal does not end the edit, so the next
    // line types into the same open row.
    EXPECT_EQ(Erro([&] { antt.setText(QStringLiteral("7")); }),
              QStringLiteral("Tipo de serviço ANTT não cadastrado ou indisponível: 7"));
    // Letters and the space are dropped and 3 is looked up, which fills id 9601, code and
    // description together.
    antt.setText(QStringLiteral("cat 3"));
    EXPECT_EQ(Valor(form->dsMestre, "TipoServicoANTT_Id"), QStringLiteral("9601"));
    EXPECT_EQ(Valor(form->dsMestre, "CodigoANTT"), QStringLiteral("3"));
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoANTT"), QStringLiteral("EXECUTIVO ANTT"));
    form->dsMestre->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT TipoServicoANTT_Id FROM TipoVeiculo WHERE Id = 9601")), 9601);
}

TEST_F(Veiculos, ReticenciasDasCategoriasEscolhemNaBusca)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadTipoVeiculo* form = AbrirTipos();
    for (const char* coluna : {"TipoServicoBpe_Id", "CodigoANTT"}) {
        // A missing column has to stop the test here, since the pointer is dereferenced on the
        // next line.
        TColumn* c = form->Grid->FindColumn(QLatin1String(coluna));
        ASSERT_NE(c, nullptr) << coluna;
        EXPECT_EQ(c->ButtonStyle(), cbsEllipsis) << coluna;
    }
    // The button handler takes no argument and works on the grid's selected column, so the BPe
    // column must be selected before the click.
    form->Grid->setSelectedIndex(form->Grid->FindColumn(QStringLiteral("TipoServicoBpe_Id"))->Index());
    // The choice is prepared before the click because the click itself runs the search; set
    // afterwards, it would come too late.
    kyforms::EscolherNaBusca(QStringLiteral("EXECUTIVO"));
    form->GridEditButtonClick();
    // The test never calls Edit, so this state shows that picking a row in the search opened the
    // edit by itself.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Valor(form->dsMestre, "TipoServicoBpe_Id"), QStringLiteral("9602"));
    EXPECT_EQ(Valor(form->dsMestre, "DescricaoBPE"), QStringLiteral("EXECUTIVO"));
    form->dsMestre->Cancel();
}

TEST_F(Veiculos, NovoTipoExigeNomesECategoriasEACategoriaEUnica)
{
    TFCadTipoVeiculo* form = AbrirTipos();
    // The entry has the form field=true text,false text, so 1 is shown as "Sim" and 0 as "Não".
    EXPECT_EQ(form->Grid->BooleanFields(), QStringList{QStringLiteral("Convencional=Sim,Não")});
    form->dsMestre->Append();
    Field& convencional = form->dsMestre->FieldByName(QStringLiteral("Convencional"));
    EXPECT_EQ(convencional.AsInteger(), 0);
    EXPECT_EQ(convencional.Text(), QStringLiteral("Não"));
    struct Campo {
        const char* nome;
        const char* rotulo;
        const char* valor;
    };
    // Each pass posts first and expects the complaint about the field it is about to fill, so this
    // list must follow the order in which the required fields are checked. The first Post names
    // "Categoria", then Z2 is typed; the second names "Descrição na empresa", and so on. After the
    // last pass the row is complete.
    for (const Campo c :
         {Campo{"CategoriaZVD", "Categoria", "Z2"}, Campo{"Descricao_Empresa", "Descrição na empresa", "ZZ CAMA"},
          Campo{"Descricao_PoderConcedente", "Descrição no poder concedente", "ZZ CAMA ANTT"},
          Campo{"Descricao_Reduzida", "Descrição reduzida", "ZZCAMA"},
          Campo{"TipoServicoBpe_Id", "Categoria BPe", "4"}}) {
        EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), MsgCampo(ResText::FieldRequired, QString::fromUtf8(c.rotulo)));
        form->dsMestre->FieldByName(QLatin1String(c.nome)).setText(QString::fromUtf8(c.valor));
    }
    // A single "S" is enough to mean "Sim"; the query below reads it back as 1.
    convencional.setText(QStringLiteral("S"));
    form->dsMestre->Post();
    // The expected 9601/-/1 reads as BPe code 4 saved as id 9601, no regulator service type, and
    // Convencional true.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(TipoServicoBPe_Id, '/', IFNULL(TipoServicoANTT_Id, '-'), '/', Convencional)"
                             " FROM TipoVeiculo WHERE CategoriaZVD = 'Z2'")),
        QStringLiteral("9601/-/1"));

    // The category names the type: a second one is refused by the database, the row kept.
    form->dsMestre->Append();
    // The labels are empty because this loop reads only name and value. Every required field is
    // filled, so the repeated category Z1 is what is left to make the Post fail.
    for (const Campo c : {Campo{"CategoriaZVD", "", "Z1"}, Campo{"Descricao_Empresa", "", "ZZ OUTRO"},
                          Campo{"Descricao_PoderConcedente", "", "ZZ OUTRO"},
                          Campo{"Descricao_Reduzida", "", "ZZOUTRO"}, Campo{"TipoServicoBpe_Id", "", "6"}})
        form->dsMestre->FieldByName(QLatin1String(c.nome)).setText(QString::fromUtf8(c.valor));
    // Only the presence of an error is checked, as its wording comes from the database. The insert
    // state on the next line shows that the typed row is still there to be corrected.
    EXPECT_TRUE(Erro([&] { form->dsMestre->Post(); }).has_value());
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    form->dsMestre->Cancel();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TipoVeiculo WHERE CategoriaZVD = 'Z1'")), 1);
}

TEST_F(Veiculos, VeiculoImportadoTravaCodigoPlacaSituacaoEOsCincoPrimeirosAcessorios)
{
    TFCadVeiculo* form = AbrirVeiculo(9601);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("DadosImportados")).DisplayText(), QStringLiteral("Sim"));
    form->dsMestre->Edit();
    // The same text "1" is tried on all eight fields, whatever their type, because the read-only
    // refusal is expected before the value matters.
    for (const char* campo :
         {"Codigo", "Placa", "Situacao", "Sanitario", "Som", "Video", "Frigobar", "ArCondicionado"}) {
        Field& f = form->dsMestre->FieldByName(QLatin1String(campo));
        EXPECT_EQ(Erro([&] { f.setText(QStringLiteral("1")); }), MsgCampo(ResText::FieldReadOnly, f.DisplayName()))
            << campo;
    }
    struct Livre {
        const char* campo;
        const char* texto;
    };
    // The counterpart of the locked list: these fields stay open on an imported vehicle.
    // Empresa_Codigo is typed as 9601 although the company's code is stored as '09601'.
    for (const Livre l :
         {Livre{"TipoVeiculo_Id", "9601"}, Livre{"Empresa_Codigo", "9601"}, Livre{"VizoPoltrona_Id", "9601"},
          Livre{"AnoChassi", "2001"}, Livre{"USB", "1"}, Livre{"WIFI", "1"}, Livre{"Lumitela", "1"},
          Livre{"Encomendas", "1"}, Livre{"Terceirizado", "1"}, Livre{"Telemetria", "1"}})
        EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QLatin1String(l.campo)).setText(QLatin1String(l.texto)); }),
                  std::nullopt)
            << l.campo;
    form->dsMestre->Post();
    // The pieces run together as 9601, ABC-1D23, 0, 2001, 1 and 1: code, plate and Sanitario kept
    // their values, while the year went from 2020 to 2001 and two open flags were set.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Codigo, Placa, Sanitario, AnoChassi, USB, Telemetria) FROM Veiculo"
                                   " WHERE Id = 9601")),
              QStringLiteral("9601ABC-1D230200111"));

    // On screen: the check box of a locked flag does not change, the others do.
    auto* sanitario = form->findChild<TKyDBCheckBox*>(QStringLiteral("chkSanitario"));
    auto* usb = form->findChild<TKyDBCheckBox*>(QStringLiteral("chkUSB"));
    ASSERT_TRUE(sanitario && usb);
    // The Post above left the dataset browsing. A click on a locked flag must not even open an
    // edit, so the state is checked as well as the box.
    sanitario->click();
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(sanitario->isChecked());
    // USB was saved as 1 above, so this click opens the edit and turns it to 0.
    usb->click();
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Sanitario")).AsInteger(), 0);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("USB")).AsInteger(), 0) << "ticked off";
    form->dsMestre->Cancel();

    // A vehicle of our own fleet opens everything again.
    AbrirVeiculo(9602);
    // The variable form was not assigned again after opening vehicle 9602, so this part relies on
    // the same form object being reused with the new filter.
    form->dsMestre->Edit();
    for (const char* campo : {"Codigo", "Sanitario", "Som"})
        EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QLatin1String(campo)).setText(QStringLiteral("1")); }),
                  std::nullopt)
            << campo;
    form->dsMestre->Cancel();
}

TEST_F(Veiculos, AnoDoChassiDe1950AteOAnoCorrente)
{
    TFCadVeiculo* form = AbrirVeiculo(9602);
    form->dsMestre->Edit();
    Field& ano = form->dsMestre->FieldByName(QStringLiteral("AnoChassi"));
    struct Caso {
        int ano;
        bool aceito;
    };
    // Takes the values on each limit and one step outside it. The upper limit is computed at run
    // time, so the cases stay right when the year changes.
    for (const Caso c :
         {Caso{1949, false}, Caso{1950, true}, Caso{CurrentYear(), true}, Caso{CurrentYear() + 1, false}}) {
        SCOPED_TRACE(c.ano);
        // The refusal comes while the text is being set and not at Post, which lets all four years
        // be tried within one edit.
        const auto erro = Erro([&] { ano.setText(QString::number(c.ano)); });
        if (c.aceito) {
            EXPECT_EQ(erro, std::nullopt);
            EXPECT_EQ(ano.AsInteger(), c.ano);
        } else {
            EXPECT_EQ(erro, MsgCampo(ResText::FieldRangeError, QStringLiteral("Ano do chassi")));
        }
    }
    form->dsMestre->Cancel();
}

TEST_F(Veiculos, PlacaDigitadaPelaMascaraERecusadaIncompleta)
{
    Mensagens mensagens;
    TFCadVeiculo* form = AbrirVeiculo(9602);
    auto* placa = form->findChild<TKyDBEdit*>(QStringLiteral("edtPlaca"));
    auto* ano = form->findChild<TKyDBEdit*>(QStringLiteral("edtAnoChassi"));
    ASSERT_TRUE(placa && ano);
    // Pending window events are handled first so that the focus changes below work on a form that
    // is already shown.
    QApplication::processEvents();
    placa->setFocus(Qt::TabFocusReason);
    // Typing starts at the first position of the mask; with the cursor elsewhere the letters would
    // land in the wrong places.
    placa->Editor()->setCursorPosition(0);
    typeText(placa->Editor(), QStringLiteral("rdz2b34"));
    // Leaving the box is what hands the text to the field. The mask has turned "rdz2b34" into
    // capitals and put in the hyphen, giving "RDZ-2B34".
    ano->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Placa")).AsString(), QStringLiteral("RDZ-2B34"));

    placa->setFocus(Qt::TabFocusReason);
    placa->Editor()->setText(QStringLiteral("RDZ-2"));
    ano->setFocus(Qt::TabFocusReason);
    // The error message and the return of the focus are checked only after the queued events have
    // run.
    Processar();
    EXPECT_EQ(mensagens.erros, QStringList{resText(ResText::MaskEditError)});
    EXPECT_EQ(QApplication::focusWidget(), placa->Editor()) << "the user stays on the plate";
    // The incomplete text never reached the field, which still holds the plate accepted before.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Placa")).AsString(), QStringLiteral("RDZ-2B34"));
    form->dsMestre->Cancel();
}

TEST_F(Veiculos, NovoVeiculoNormalSemAcessoriosComAsBuscasDigitadas)
{
    TFCadVeiculo* form = ExibirCadVeiculo();
    EXPECT_TRUE(form->dsMestre->IsEmpty()) << "opens empty";
    form->dsMestre->Append();
    EXPECT_EQ(Valor(form->dsMestre, "Situacao"), QStringLiteral("Normal"));
    // Each flag must start as 0 and not NULL, since Valor would return "<null>" for an unset one.
    for (const char* flag : {"Sanitario", "Som", "Video", "Frigobar", "ArCondicionado", "USB", "WIFI", "Lumitela",
                             "Encomendas", "Terceirizado", "Telemetria", "DadosImportados"})
        EXPECT_EQ(Valor(form->dsMestre, flag), QStringLiteral("0")) << flag;

    EXPECT_EQ(
        Erro([&] { form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("9699")); }),
        QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 9699"));
    form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("9601"));
    EXPECT_EQ(Valor(form->dsMestre, "TipoVeiculo_Descricao"), QStringLiteral("ZZ LEITO"));
    form->dsMestre->FieldByName(QStringLiteral("VizoPoltrona_Id")).setText(QStringLiteral("9601"));
    EXPECT_EQ(Valor(form->dsMestre, "VizoPoltrona_Descricao"), QStringLiteral("ZZ TRES LUGARES"));
    // The 3 is the number of VizoPoltronaItem rows seeded for this seat map, not a stored column
    // of VizoPoltrona.
    EXPECT_EQ(Valor(form->dsMestre, "VizoPoltrona_Poltronas"), QStringLiteral("3"));
    // Only the start of the message is fixed here. If no error came, value_or gives an empty
    // string and the check fails as it should.
    EXPECT_TRUE(
        Erro([&] { form->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("9698")); })
            .value_or(QString())
            .startsWith(QStringLiteral("Empresa não cadastrada ou indisponível")));
    // Typed without the leading zero, the code still finds the company, and the field then shows
    // it as stored, "09601".
    form->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("9601"));
    EXPECT_EQ(Valor(form->dsMestre, "Empresa_Id"), QStringLiteral("9601"));
    EXPECT_EQ(Valor(form->dsMestre, "Empresa_Codigo"), QStringLiteral("09601"));
    EXPECT_EQ(Valor(form->dsMestre, "Empresa_Nome"), QStringLiteral("VIACAO TESTE LTDA"));

    // Type, seat map and company are already filled, so the vehicle's own code is the required
    // field reported.
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), MsgCampo(ResText::FieldRequired, QStringLiteral("Código")));
    form->dsMestre->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("9603"));
    form->dsMestre->FieldByName(QStringLiteral("Placa")).setText(QStringLiteral("QWE-1A23"));
    form->dsMestre->Post();
    // Adding the eleven flags makes one check of them all: any flag saved as 1 would turn the 0 in
    // the middle into a higher number.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Situacao, '/', Sanitario + Som + Video + Frigobar + ArCondicionado + USB"
                             " + WIFI + Lumitela + Encomendas + Terceirizado + Telemetria, '/', DadosImportados, '/',"
                             " Pessoa_Id_Empresa, '/', TipoVeiculo_Id, '/', VizoPoltrona_Id)"
                             " FROM Veiculo WHERE Codigo = 9603 AND Pessoa_Id_Empresa = 9601")),
        QStringLiteral("Normal/0/0/9601/9601/9601"));

    // The company numbers its fleet once.
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Codigo")).setText(QStringLiteral("9603"));
    // The plate differs from the first vehicle's, so the refusal comes from the repeated code
    // within the same company.
    form->dsMestre->FieldByName(QStringLiteral("Placa")).setText(QStringLiteral("QWE-1A24"));
    form->dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("09601"));
    EXPECT_TRUE(Erro([&] { form->dsMestre->Post(); }).has_value());
    form->dsMestre->Cancel();
}

TEST_F(Veiculos, EmpresaSemCodigoMostraZerosELocalizarFiltraOVeiculo)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadVeiculo* form = ExibirCadVeiculo();
    // As with the category buttons, the answer has to be in place before the handler runs the
    // search.
    kyforms::EscolherNaBusca(QStringLiteral("9602"));
    form->navMestreLocalizarClick();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(Valor(form->dsMestre, "Id"), QStringLiteral("9602"));
    // Company 9602 has no PessoaEmpresa row, so its code is shown as six zeros, while its name
    // still comes from Pessoa.
    EXPECT_EQ(Valor(form->dsMestre, "Empresa_Codigo"), QStringLiteral("000000"));
    EXPECT_EQ(Valor(form->dsMestre, "Empresa_Nome"), QStringLiteral("TERCEIRO SEM CODIGO"));
    EXPECT_EQ(Valor(form->dsMestre, "Situacao"), QStringLiteral("Vendido"));
}

} // namespace tabelasVeiculos
