-- Ticket management: the student entities behind student identities.
CREATE TABLE IF NOT EXISTS qbx.EntidadeEstudantil (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Nome VARCHAR(150) NOT NULL,
    NomeUsual VARCHAR(50) NULL
) ENGINE=InnoDB;

-- The student identity of a person, written by the student registration: the card's expiry
-- (the ticket confirmation refuses a student-partial ticket after it).
CREATE TABLE IF NOT EXISTS qbx.PessoaEstudante (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Pessoa_Id INT NOT NULL,
    EntidadeEstudantil_Id INT NULL,
    DataVencto DATE NOT NULL,
    UNIQUE KEY UK_PessoaEstudante_Pessoa (Pessoa_Id)
) ENGINE=InnoDB;
