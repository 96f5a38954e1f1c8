// The ticket-office record: every field at its place and width from a table of rows, the
// settlement, instalment and fiscal printer blocks, the letters of type and situation, the
// control characters of a text turned blank, generated rows of every width kept to 1,671 bytes of
// Windows-1252, a small file byte for byte, the boxes read from the database and no rows refused.

#include "DateTime.h"
#include "GlobusBilheteria.h"
#include "KyDBClient.h"
#include "KyFileSizeLimit.h"
#include "KyGolden.h"
#include "KyQuery.h"
#include "KyTestDb.h"
#include "KyTestUtil.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Valores = std::vector<std::pair<const char*, Variant>>;

// Cents to Currency, whose raw unit is a ten-thousandth: R(350) is raw 35000, the amount 3,50.
Currency R(std::int64_t centavos)
{
    return Currency::fromRaw(centavos * 100);
}
TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}
// The second argument is the minutes: Hora(7, 5) is written to the record as 0705.
TDateTime Hora(int h, int n)
{
    return TDateTime::fromTime(h, n);
}

// Posts one row. Fields not named in V stay unset, and the tests rely on this to see what the
// record holds for missing data.
void Incluir(TKyClientDataSet& Dados, const Valores& V)
{
    Dados.Append();
    for (const auto& [campo, valor] : V)
        Dados.FieldByName(QLatin1String(campo)).setValue(valor);
    Dados.Post();
}

// Printer serial to box number, given by hand so that the record tests need no database; a serial
// missing here stands for an unregistered printer.
const QHash<QString, QString> kCaixas{{QStringLiteral("DR101600000000002421"), QStringLiteral("0018")}};

// Builds the record of a single row in a dataset of its own, so no case sees the rows of another.
// CriarDadosBilheteria has to come first, since Incluir looks the fields up by name. If no line
// comes back, value(0) gives an empty text and the length checks of the callers fail, where
// indexing would crash.
QString Registro(const Valores& V)
{
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    Incluir(dados, V);
    QStringList linhas;
    EXPECT_EQ(globus::GerarRegistroBilheteria(dados, linhas, kCaixas), 1);
    return linhas.value(0);
}

// Asks for the type letter of the row just posted, without building a record, so a failing rule is
// told apart from a failing position.
QString Letra(const Valores& V)
{
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    Incluir(dados, V);
    return globus::TipoBilheteGlobus(dados);
}

// Pos counts from 1, as the places of the record do, and Esperado must be Len characters long with
// its blanks and zeros written out.
struct Trecho {
    int Pos, Len;
    QString Esperado;
};

QString Brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Positions mean nothing in a line of the wrong length, so that is checked first. ASSERT_EQ leaves
// only this function, not the test that called it, which goes on with its next check.
void Conferir(const QString& Linha, std::initializer_list<Trecho> Trechos)
{
    ASSERT_EQ(Linha.size(), globus::TamanhoRegistroBilheteria);
    for (const Trecho& t : Trechos)
        EXPECT_EQ(Linha.mid(t.Pos - 1, t.Len), t.Esperado) << "at " << t.Pos;
}

TEST(RegistroBilheteria, EmptyRowButInstalmentsGivesBlanksAndZerosByRule)
{
    const QString l = Registro({{"Parcelas", "01"}});
    // Unset money becomes zeros with a comma, at the width of its own field: 14 places give
    // 00000000000,00 and 5 give 00,00. The unset date at 5 and time at 33 are zeros, not blanks,
    // while texts stay blank. The settlement at 179 is three amounts of 14 places, 42 zeros. "01"
    // instalment shows twice: at 221 followed by four zeros, and alone at 496. The last piece,
    // 1663 with 9 places, ends at 1671, the record's last position.
    Conferir(l, {{1, 4, "0000"},
                 {5, 8, "00000000"},
                 {33, 4, "0000"},
                 {37, 16, "                "},
                 {77, 2, "  "},
                 {79, 14, "00000000000,00"},
                 {93, 12, "000000000,00"},
                 {151, 5, "00,00"},
                 {164, 6, "      "},
                 {179, 42, "000000000000000000000000000000000000000000"},
                 {221, 6, "010000"},
                 {228, 5, "     "},
                 {496, 2, "01"},
                 {533, 30, "                              "},
                 {567, 4, "0000"},
                 {571, 3, "   "},
                 {574, 6, "000000"},
                 {653, 19, "0000000000000000,00"},
                 {913, 19, "                   "},
                 {1101, 47, Brancos(47)},
                 {1148, 20, "00000000000000000000"},
                 {1218, 16, "0000000000000,00"},
                 {1370, 6, "000,00"},
                 {1663, 9, "000000000"}});
}

TEST(RegistroBilheteria, FieldsAtTheirPlacesAndWidths)
{
    struct Caso {
        const char* Nome;
        Valores V;
        std::vector<Trecho> T;
    };
    // Only the fare carries a thousands point, 0000001.234,50; the printer total of 1234567,89 has
    // none. The ferry amount keeps the first five characters of 150,00, so 150,0. Two settlement
    // amounts fill 28 places and zeros on the right complete the 42, but a minus sign turns the
    // whole block to zeros. A number too long for its field keeps its first digits, 123456 giving
    // 1234. Line and series codes lose their signs, the line's letters go to capitals, and both
    // are filled with blanks on the right.
    const std::vector<Caso> casos = {
        {"money and dates",
         {{"Tarifa", R(123450)},
          {"Balsa", R(15000)},
          {"TaxaEmbarque", R(350)},
          {"DataSaida", Dia(2026, 12, 5)},
          {"HoraViagem", Hora(7, 5)},
          {"DataVenda", Dia(2026, 1, 31)},
          {"HoraVenda", Hora(23, 59)},
          {"ECF_GrandeTotal", R(123456789)}},
         {{79, 14, "0000001.234,50"},
          {151, 5, "150,0"},
          {93, 12, "000000003,50"},
          {5, 8, "05122026"},
          {33, 4, "0705"},
          {65, 8, "31012026"},
          {73, 4, "2359"},
          {653, 19, "0000000001234567,89"}}},
        {"settlement with values",
         {{"ValorAcerto", "00000000150,0000000000050,00"}, {"Parcelas", "03"}, {"Percentual", "50"}},
         {{179, 42, "00000000150,0000000000050,0000000000000000"}, {221, 6, "030000"}, {170, 9, "000000050"}}},
        {"settlement with a minus sign",
         {{"ValorAcerto", "0000000-150,00"}},
         {{179, 42, "000000000000000000000000000000000000000000"}}},
        {"codes zero-filled and cut to their first characters",
         {{"Servico_Codigo", 123456},
          {"Bilhete_Numero", "12345"},
          {"SeccEmitente_Codigo", "0010"},
          {"NumeroSistema", 77},
          {"Linha_Codigo", "a-1/b"},
          {"Serie_Codigo", "1|-2"}},
         {{1, 4, "1234"},
          {278, 10, "0000012345"},
          {57, 5, "00010"},
          {258, 5, "00010"},
          {264, 14, "00000000000077"},
          {228, 5, "A1B  "},
          {457, 6, "12    "}}},
        {"card number without blanks and the BP-e block",
         {{"NumeroCartao", "4111 1111 1111 1111"},
          {"BPeChaveAcesso", "41261200000000000000630010000001231000001234"},
          {"BPeProtocolo", 141260000012345LL},
          {"BPeTipoST", 0},
          {"BPeValorPago", R(9999)},
          {"BPeCodigoChaveAcesso", 1234},
          {"BPeDVChaveAcesso", 7}},
         {{913, 19, "4111111111111111   "},
          {1101, 47, "41261200000000000000630010000001231000001234   "},
          {1148, 20, "00000141260000012345"},
          {1171, 44, Brancos(44)},
          {1215, 1, "0"},
          {1250, 16, "0000000000099,99"},
          {1663, 8, "00001234"},
          {1671, 1, "7"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The expected pieces are a vector here, which Conferir's initializer list cannot take, so
        // the same comparison is written out. The length assertion stands in the test body and
        // ends the whole test, later cases included.
        const QString l = Registro(c.V);
        ASSERT_EQ(l.size(), globus::TamanhoRegistroBilheteria);
        for (const Trecho& t : c.T)
            EXPECT_EQ(l.mid(t.Pos - 1, t.Len), t.Esperado) << "at " << t.Pos;
    }
}

TEST(RegistroBilheteria, FiscalPrinterBlockOnlyForEcfModels)
{
    // Set in every row, so the last check can show that these values stay out of the block when
    // the model is not a fiscal printer's. The date is a text already in the order the record
    // uses.
    const Valores base{{"SeccEmitente_Codigo", "0010"}, {"ECF_ReducaoZ_Data", "05122026"}};
    // Each call works on a copy of base, so the fields pushed for one model do not reach the next.
    auto com = [&](const char* modelo, const char* serial, const char* numero) {
        Valores v = base;
        v.push_back({"Modelo_Codigo", modelo});
        v.push_back({"ECF_NumeroSerie", serial});
        v.push_back({"Bilhete_Numero", numero});
        return Registro(v);
    };
    // The serial leads to box 0018 through kCaixas. The ticket number loses its leading zeros and
    // is then fitted to six places: 0000012345 becomes 12345 and then 012345. The issuing section
    // fills four places at 563 and, with a blank after it, five at 586.
    Conferir(com("ECF", "DR101600000000002421", "0000012345"), {{533, 30, "DR101600000000002421          "},
                                                                {563, 4, "0010"},
                                                                {567, 4, "0018"},
                                                                {571, 3, "013"},
                                                                {574, 6, "012345"},
                                                                {586, 5, "0010 "},
                                                                {610, 8, "05122026"}});
    // Unknown serial: no box, the rest still filled; more than six digits keep the first six.
    Conferir(com("ECF2", "DR999", "0001234567"), {{533, 30, "DR999                         "},
                                                  {563, 4, "0010"},
                                                  {567, 4, "0000"},
                                                  {571, 3, "013"},
                                                  {574, 6, "123456"},
                                                  {586, 5, "0010 "},
                                                  {610, 8, "05122026"}});
    // The prefix is compared with its case, and nothing of the block comes from the row otherwise.
    Conferir(com("ecf", "DR101600000000002421", "0000012345"), {{533, 30, Brancos(30)},
                                                                {563, 4, "    "},
                                                                {567, 4, "0000"},
                                                                {571, 3, "   "},
                                                                {574, 6, "000000"},
                                                                {586, 5, "     "},
                                                                {610, 8, "        "}});
}

TEST(RegistroBilheteria, TypeLetterRulesInOrder)
{
    struct Caso {
        const char* Esperado;
        Valores V;
    };
    // Rules are applied in sequence and a later match replaces an earlier letter, so moving one
    // can change the result of a row that meets two. Type 11 with a fare of 10,00 would be "J",
    // yet a BP-e replacing a BP-e makes it "M" when 50,00 was paid against an earlier 50,00, and
    // "N" when the earlier was 40,00. A zero fare also decides: type 10 is "F" without one and "H"
    // with a single cent. Situations are compared without regard to case, and a row with no
    // situation gets no letter.
    const std::vector<Caso> casos = {
        {"", {}},
        {"A", {{"Bilhete_Situacao", "Normal"}, {"Bilhete_Tipo", "01"}, {"VendaEmAberto", true}}},
        {"", {{"Bilhete_Situacao", "Normal"}, {"Bilhete_Tipo", "01"}}},
        {"J", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "11"}, {"Tarifa", R(1000)}}},
        {"L", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "11"}, {"Tarifa", R(0)}}},
        {"P", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "16"}}},
        {"B", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "17"}}},
        {"D", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "22"}}},
        {"F", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "10"}}},
        {"H", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "10"}, {"Tarifa", R(1)}}},
        {"T", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "18"}}},
        {"O", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "02"}}},
        {"Q", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "02"}, {"VendaEmAberto", true}}},
        {"U",
         {{"Bilhete_Situacao", "NORMAL"},
          {"Bilhete_Tipo", "14"},
          {"Produto_Tipo", "passagem"},
          {"Produto_Informatizado", 0}}},
        {"V",
         {{"Bilhete_Situacao", "NORMAL"},
          {"Bilhete_Tipo", "12"},
          {"Produto_Tipo", "Passagem"},
          {"Produto_Informatizado", 1}}},
        // The open ticket's "A" overridden by a later rule on the model.
        {"V",
         {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "01"}, {"VendaEmAberto", true}, {"Modelo_Codigo", "bpe"}}},
        {"V", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "14"}, {"Modelo_Codigo", "EMB1"}}},
        {"S", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Descricao", "Televenda"}, {"Tipo", "Passagem"}}},
        {"S", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "01"}, {"VoucherSubstituido", 1}}},
        {"R", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "01"}, {"Modelo_Codigo", "voucher"}}},
        {"R",
         {{"Bilhete_Situacao", "NORMAL"},
          {"Bilhete_Descricao", "ALP"},
          {"Tipo", "Passagem"},
          {"Modelo_Codigo", "VOUCHER"}}},
        {"V", {{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "13"}, {"Modelo_Codigo", "VOUCHER"}}},
        // Replacing a BP-e by a BP-e overrides everything before, by the amounts.
        {"M",
         {{"Bilhete_Situacao", "NORMAL"},
          {"Bilhete_Tipo", "11"},
          {"Tarifa", R(1000)},
          {"TipoEmissao", "BPE"},
          {"TipoEmissaoPassagemAnterior", "bpe"},
          {"ValorPagoTarifa", R(5000)},
          {"ValorPassagemAnterior", R(5000)}}},
        {"N",
         {{"Bilhete_Situacao", "NORMAL"},
          {"TipoEmissao", "BPE"},
          {"TipoEmissaoPassagemAnterior", "BPE"},
          {"ValorPagoTarifa", R(5000)},
          {"ValorPassagemAnterior", R(4000)}}},
        {"C", {{"Bilhete_Situacao", "CANCELADA"}, {"Bilhete_Tipo", "11"}}},
        {"R", {{"Bilhete_Situacao", "devolvida"}, {"Bilhete_Descricao", "Internet"}}},
        {"R", {{"Bilhete_Situacao", "CANCELADA"}, {"Modelo_Codigo", "VOUCHER"}}},
        {"R", {{"Bilhete_Situacao", "SUBSTITUIDA"}, {"Modelo_Codigo", "VOUCHER"}}},
        // Not a normal ticket: the normal rules do not apply.
        {"", {{"Bilhete_Situacao", "OUTRA"}, {"Bilhete_Tipo", "18"}}},
        // A refunded voucher of the internet: "W" over "C" and "R".
        {"W", {{"Bilhete_Situacao", "DEVOLVIDA"}, {"Tipo", "ALP"}, {"Bilhete_Descricao", "Internet"}}},
        {"R", {{"Bilhete_Situacao", "NORMAL"}, {"Tipo", "ALP"}, {"Bilhete_Descricao", "Agência"}}},
        // A situation within "SUBSTITUIDA".
        {"R", {{"Bilhete_Situacao", "SUBST"}, {"Bilhete_Tipo", "18"}}},
        {"R", {{"Bilhete_Situacao", "Substituida"}}},
    };
    // Cases have no names, so the message gives the index, counted from 0 in the order of the
    // list.
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(Letra(casos[i].V), QString::fromUtf8(casos[i].Esperado)) << "case " << i;
}

TEST(RegistroBilheteria, SituationLetterAndItsPlace)
{
    // Place 77 holds the situation and 78 the type letter. A refund fills both with "C"; a normal
    // or a replaced ticket leaves the first blank and shows only its type.
    EXPECT_EQ(Registro({{"Bilhete_Situacao", "Devolvida"}}).mid(76, 2), QStringLiteral("CC"));
    EXPECT_EQ(Registro({{"Bilhete_Situacao", "NORMAL"}, {"Bilhete_Tipo", "18"}}).mid(76, 2), QStringLiteral(" T"));
    EXPECT_EQ(Registro({{"Bilhete_Situacao", "SUBSTITUIDA"}}).mid(76, 2), QStringLiteral(" R"));
}

TEST(RegistroBilheteria, TextHelpers)
{
    // Without a second argument the separators | ; - and / are removed; a second argument says
    // which characters go instead, as with the blanks in the next check.
    EXPECT_EQ(globus::RemoverCaracteres(QStringLiteral("1|2;3-4/5")), QStringLiteral("12345"));
    EXPECT_EQ(globus::RemoverCaracteres(QStringLiteral("a b c"), QStringLiteral(" ")), QStringLiteral("abc"));
    // A number made only of zeros keeps one, so it does not turn into an empty text; zeros inside
    // or at the end stay.
    EXPECT_EQ(globus::RemoverZerosEsquerda(QStringLiteral("0000000000")), QStringLiteral("0"));
    EXPECT_EQ(globus::RemoverZerosEsquerda(QStringLiteral("0010200")), QStringLiteral("10200"));
    EXPECT_EQ(globus::RemoverZerosEsquerda(QString()), QString());
}

TEST(RegistroBilheteria, ControlCharactersBecomeBlanksInEveryTextField)
{
    // Each control character gives one blank, so \r\n gives two and the text keeps its length: 3 +
    // 2 + 5 + 1 + 5 makes 16 characters, and one blank completes the 17 compared. A line break
    // left in a field would cut the record in two, since the file ends each record with one.
    const QString l = Registro({{"Passageiro_Nome", "ANA\r\nMARIA\tSILVA"},
                                {"CodigoEstabelecimento", "12\n34"},
                                {"BPeInfAdicionaisFisco", "linha1\rlinha2"}});
    Conferir(l, {{421, 17, "ANA  MARIA SILVA "}, {288, 5, "12 34"}, {1463, 13, "linha1 linha2"}});
}

TEST(RegistroBilheteria, GeneratedRowsKeepTheirLengthInWindows1252)
{
    // Texts of every width with accents, characters outside the code page, control characters
    // (C1 too) and the halves of a surrogate pair, alone or cut apart by a field's width; money up
    // to more digits than any field holds.
    QRandomGenerator gerador(99);
    const QString letras = QStringLiteral("AZaz09 ÁÉÍÓÚÇÃÕáçã'-/|;\r\n\t€☃\u0085\u0081");
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    for (int n = 0; n < 200; ++n) {
        dados.Append();
        // Going through the dataset's own fields brings a newly added one into the test by itself,
        // provided its type is among the cases below; any other type is left unset.
        for (int i = 0; i < dados.FieldCount(); ++i) {
            Field& f = *dados.Fields()[std::size_t(i)];
            // About one field in four stays unset, which mixes missing and filled fields in the
            // same row.
            if (gerador.bounded(4) == 0)
                continue;
            switch (f.DataType()) {
            case ftString: {
                QString s;
                // bounded leaves out its upper limit, so the + 1 is what lets a text fill the
                // field's whole width; 0 gives an empty text, which is not the same as an unset
                // field.
                for (int k = gerador.bounded(f.Size() + 1); k > 0; --k)
                    s += letras.at(gerador.bounded(int(letras.size())));
                f.setValue(s);
                break;
            }
            case ftCurrency:
                // Widened to 64 bits before multiplying, as the product would overflow an int. The
                // amounts run from -100000,00 to almost 10000000000,00 in steps of 5,00, so both
                // negative and overlong values turn up.
                f.setValue(Currency::fromRaw(std::int64_t(gerador.bounded(2000000000)) * 50000 - 1000000000));
                break;
            case ftInteger: f.setValue(int(gerador.bounded(100000000))); break;
            // The shift leaves 62 bits, so the number is not negative once cast to a signed type,
            // yet can still have 19 digits.
            case ftLargeint: f.setValue((long long)(gerador.generate64() >> 2)); break;
            case ftDate:
                // Days stop at 28 so that any month drawn makes a valid date.
                f.setValue(Dia(2000 + gerador.bounded(40), 1 + gerador.bounded(12), 1 + gerador.bounded(28)));
                break;
            case ftTime: f.setValue(Hora(gerador.bounded(24), gerador.bounded(60))); break;
            case ftBoolean: f.setValue(gerador.bounded(2) == 1); break;
            default: break;
            }
        }
        dados.Post();
    }
    QStringList linhas;
    ASSERT_EQ(globus::GerarRegistroBilheteria(dados, linhas, kCaixas), 200);
    int registros = 0;
    // Two ways lead to the file: lines built first and then encoded, or bytes written directly
    // from the dataset. They must agree byte for byte, so a change to a field in one has to be
    // made in the other.
    EXPECT_EQ(globus::ArquivoBilheteria(dados, kCaixas, registros), globus::ArquivoGlobus(linhas))
        << "the file written straight";
    EXPECT_EQ(registros, 200);
    for (const QString& l : linhas) {
        ASSERT_EQ(l.size(), globus::TamanhoRegistroBilheteria);
        // Encoding one line alone shows that each of its characters takes exactly one byte; the 2
        // extra bytes are the closing \r\n, which the checks below leave out by looking at the
        // first 1,671 only.
        const QByteArray b = globus::ArquivoGlobus({l});
        ASSERT_EQ(b.size(), globus::TamanhoRegistroBilheteria + 2);
        EXPECT_FALSE(b.left(globus::TamanhoRegistroBilheteria).contains('\r'));
        EXPECT_FALSE(b.left(globus::TamanhoRegistroBilheteria).contains('\n'));
        EXPECT_FALSE(b.left(globus::TamanhoRegistroBilheteria).contains('\t'));
    }
}

// The file written piece by piece gives the bytes of each whole line in Windows-1252: a pair that
// fills a field's last place is whole, the next field's lone half is a character of its own, and C1
// controls become blanks.
TEST(RegistroBilheteria, TheFileWrittenByPiecesGivesTheBytesOfItsWholeLines)
{
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    // Two UTF-16 units for one character: at(1) takes the second half alone, to open the series
    // code of the first row.
    const QString onibus = QString::fromUtf8("🚌");
    Incluir(dados, {{"Bilhete_Numero", "1"},
                    {"Ordem", 1},
                    {"Parcelas", "01"},
                    {"Passageiro_Nome", QString(35, QLatin1Char('X')) + onibus},
                    {"Serie_Codigo", QString(onibus.at(1)) + QStringLiteral("12")}});
    Incluir(dados, {{"Bilhete_Numero", "2"},
                    {"Ordem", 1},
                    {"Parcelas", "01"},
                    {"Passageiro_Nome", QStringLiteral("JOÃO ") + onibus + QStringLiteral(" €\u0085")},
                    {"NumeroCartao", QStringLiteral("4000\u0081 0001")}});
    QStringList linhas;
    ASSERT_EQ(globus::GerarRegistroBilheteria(dados, linhas, kCaixas), 2);
    int registros = 0;
    const QByteArray arquivo = globus::ArquivoBilheteria(dados, kCaixas, registros);
    EXPECT_EQ(arquivo, globus::ArquivoGlobus(linhas));
    // Ã and € have bytes of their own and the C1 controls turn blank, so none of them adds a
    // question mark to the count.
    EXPECT_EQ(arquivo.count('?'), 3) << "one for each pair and one for the lone half";
    // Characters without a byte in the code page do not change a record's length; one byte more or
    // less would shift the fields after it.
    EXPECT_EQ(arquivo.size(), 2 * (globus::TamanhoRegistroBilheteria + 2));
}

TEST(RegistroBilheteria, SmallFileByteForByteInIndexOrder)
{
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    // The refund of ticket 0000000101 after its sale, though posted first; an empty sale date first.
    Incluir(dados, {{"DataVenda", Dia(2026, 12, 1)},
                    {"HoraVenda", Hora(9, 30)},
                    {"Bilhete_Numero", "0000000101"},
                    {"Ordem", 2},
                    {"Bilhete_Situacao", "DEVOLVIDA"},
                    {"Tarifa", R(8550)},
                    {"Parcelas", "01"},
                    {"Passageiro_Nome", "JOÃO D'ÁVILA"},
                    {"SeccEmitente_Codigo", "0010"},
                    {"Linha_Codigo", "00100"}});
    // Date, time and number equal those of the refund above, so Ordem alone puts this sale, 1,
    // before the refund, 2.
    Incluir(dados, {{"DataVenda", Dia(2026, 12, 1)},
                    {"HoraVenda", Hora(9, 30)},
                    {"Bilhete_Numero", "0000000101"},
                    {"Ordem", 1},
                    {"Bilhete_Situacao", "NORMAL"},
                    {"Bilhete_Tipo", "01"},
                    {"Modelo_Codigo", "BPE"},
                    {"Tarifa", R(8550)},
                    {"FormaPagamento", "DH"},
                    {"Parcelas", "01"},
                    {"Percentual", "100"},
                    {"ValorAcerto", "00000000085,50"},
                    {"Passageiro_Nome", "JOÃO D'ÁVILA"},
                    {"SeccEmitente_Codigo", "0010"},
                    {"Linha_Codigo", "00100"}});
    // Last posted and first in the file, because its sale date is unset.
    Incluir(dados, {{"Bilhete_Numero", "0000000007"}, {"Ordem", 1}, {"Parcelas", "01"}});
    QStringList linhas;
    ASSERT_EQ(globus::GerarRegistroBilheteria(dados, linhas, kCaixas), 3);
    const QByteArray arquivo = globus::ArquivoGlobus(linhas);
    EXPECT_EQ(arquivo.size(), 3 * (globus::TamanhoRegistroBilheteria + 2));
    EXPECT_TRUE(arquivo.endsWith("\r\n"));
    // No UTF-8 byte order mark: the three bytes would push every field of the first record out of
    // place.
    EXPECT_FALSE(arquivo.startsWith("\xEF\xBB\xBF"));
    // The stored file also fixes the places the other tests do not look at, so an intended change
    // to the layout needs it renewed.
    ExpectGolden(arquivo, QStringLiteral("exchange/tests/golden/bilheteria.txt"));
    int registros = 0;
    EXPECT_EQ(globus::ArquivoBilheteria(dados, kCaixas, registros), arquivo);
    EXPECT_EQ(registros, 3);
}

TEST(RegistroBilheteria, NoRowsRefusedAndBoxesReadFromTheTable)
{
    TKyClientDataSet dados;
    globus::CriarDadosBilheteria(dados);
    // A line put in beforehand shows that a refused call leaves the caller's list as it was,
    // instead of emptying it first.
    QStringList linhas{QStringLiteral("x")};
    EXPECT_EQ(errorOf([&] { globus::GerarRegistroBilheteria(dados, linhas, {}); }), globus::SNenhumRegistro);
    EXPECT_EQ(linhas, QStringList{QStringLiteral("x")});
    int registros = -1;
    EXPECT_EQ(errorOf([&] { globus::ArquivoBilheteria(dados, {}, registros); }), globus::SNenhumRegistro);

    // A fresh installation has the operation's printers; the operator's own sit beside them.
    KyTestDb::instance().reset();
    // Reset comes before connecting, so the 17 printers counted below are those of the
    // installation and not rows left by another test.
    auto c = KyTestDb::instance().connect();
    const auto entregues = globus::CarregarCaixasImpressoras(*c);
    EXPECT_EQ(entregues.size(), 17);
    for (const auto& [serial, caixa] :
         {std::pair{"DR101600000000002421", "0018"}, std::pair{"DR101500000000000839", "0017"},
          std::pair{"DR101600000000002561", "0005"}, std::pair{"DR101500000000000847", "0001"},
          std::pair{"DR101600000000003219", "0008"}})
        EXPECT_EQ(entregues.value(QString::fromLatin1(serial)), QString::fromLatin1(caixa)) << serial;
    // Serials are told apart by case, in the map and in the table.
    EXPECT_FALSE(entregues.contains(QStringLiteral("dr101500000000000839")));
    KyExecSQL(*c, QStringLiteral("INSERT INTO GlobusImpressoraFiscal (Serial, Caixa) VALUES ('DR1', '0001'),"
                                 " ('dr1', '0002')"));
    const auto caixas = globus::CarregarCaixasImpressoras(*c);
    EXPECT_EQ(caixas.value(QStringLiteral("DR1")), QStringLiteral("0001"));
    EXPECT_EQ(caixas.value(QStringLiteral("dr1")), QStringLiteral("0002"));
    // 17 installed plus 2 added: had DR1 and dr1 been taken as one serial, the count would be 18.
    EXPECT_EQ(caixas.size(), 19);
}

} // namespace

namespace arquivoTeste {

TEST(ArquivoGlobus, NamedByCompanyAndTimeInsideTheFolder)
{
    // A unique folder for each run, removed with its files when dir goes out of scope.
    QTemporaryDir dir(KyTestDb::buildDir() + QStringLiteral("/globus-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QDateTime momento(QDate(2026, 12, 5), QTime(14, 3, 9));
    const QStringList linhas{QStringLiteral("JOÃO"), QStringLiteral("B")};
    // The flag picks the ending of the name, true for Bilheteria and false for OutrasReceitas.
    // Date and time come from momento and not from the clock, so the name can be compared exactly.
    const QString caminho = globus::GravarArquivoGlobus(dir.path(), QStringLiteral("00001"), true, momento, linhas);
    EXPECT_EQ(QFileInfo(caminho).fileName(), QStringLiteral("00001_20261205_140309_Bilheteria.txt"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Ã is the single byte C3 in Windows-1252, and the last line is closed with \r\n like the
    // others. The letter O is not a hexadecimal digit, so the escape ends before it.
    EXPECT_EQ(f.readAll(), QByteArray("JO\xC3O\r\nB\r\n"));
    EXPECT_EQ(
        QFileInfo(globus::GravarArquivoGlobus(dir.path(), QStringLiteral("00001"), false, momento, linhas)).fileName(),
        QStringLiteral("00001_20261205_140309_OutrasReceitas.txt"));
    // A code that could leave the folder, and a folder that is not there.
    for (const char* codigo : {"../x", "a/b", "", "00001 "})
        EXPECT_EQ(
            errorOf([&] { globus::GravarArquivoGlobus(dir.path(), QString::fromUtf8(codigo), true, momento, linhas); }),
            QStringLiteral("Empresa não cadastrada ou indisponível: ") + QString::fromUtf8(codigo));
    // A missing folder is reported and not created.
    EXPECT_FALSE(errorOf([&] {
                     globus::GravarArquivoGlobus(dir.path() + QStringLiteral("/nada"), "1", true, momento, linhas);
                 }).isEmpty());
    // Only the two successful calls left a file; the refused ones left nothing, not even a partial
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// A disk that takes only part of the file, under and over the 16 KB a buffered write keeps: refused
// in words, the earlier file of the same name whole and nothing beside it.
TEST(ArquivoGlobus, ADiskThatTakesOnlyPartOfTheFileLeavesTheEarlierOne)
{
    QTemporaryDir dir(KyTestDb::buildDir() + QStringLiteral("/globus-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QDateTime momento(QDate(2026, 12, 5), QTime(14, 3, 9));
    // The calls below repeat this company, flag and moment, so they aim at this same file and
    // would replace it if they succeeded.
    const QString caminho = globus::GravarArquivoGlobus(dir.path(), QStringLiteral("00001"), true, momento,
                                                        QStringList{QStringLiteral("ANTERIOR")});
    const auto antes = KyFilesIn(dir.path());
    for (const qint64 limite : KyFileSizeLimits) {
        // Each line is 98 characters plus \r\n, 100 bytes: 12 lines make 1,200 bytes, which fit in
        // the buffer, so the failure can come as late as the final flush; 400 make 40,000, which
        // have to reach the disk while still writing.
        for (const int linhas : {12, 400}) {
            SCOPED_TRACE(std::to_string(limite) + " " + std::to_string(linhas));
            QString erro;
            {
                // The limit object lives only in this inner block and is destroyed before the
                // checks; erro is declared outside so that its text outlives it.
                KyFileSizeLimit limitado(limite);
                erro = errorOf([&] {
                    globus::GravarArquivoGlobus(dir.path(), QStringLiteral("00001"), true, momento,
                                                QStringList(linhas, QString(98, QLatin1Char('9'))));
                });
            }
            EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passou do"
                                                       " tamanho que o disco ou a cota do usuário aceita")
                                            .arg(caminho)))
                << erro.toStdString();
            // Compared with the listing taken before the loops, so each failed attempt is checked
            // for leftovers before the next one starts.
            EXPECT_EQ(KyFilesIn(dir.path()), antes);
        }
    }
}

} // namespace arquivoTeste
